// ReplayGain as the player core applies it: which gain a song gets in each mode, heard at the
// output on real tagged songs.
#include "player/CPlayer.h"

#include "base/PlayMode.h"
#include "playlist/CTrackEntry.h"
#include "settings/CSoundSettings.h"
#include "support/ChildProcess.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
QString Song(const char* name)
{
    return QDir(TestMedia::ReplayGainSongs()).filePath(QString::fromLatin1(name));
}

class ReplayGainPlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(TestMedia::ReplayGainSongs().isEmpty());
        player.SetVolume(1000);
        player.Device().SetSampleTap(
            [this](const float* samples, qint64 frames, const AudioFormat& format) {
                float peak = 0.0f;
                for (qint64 i = 0; i < frames * format.channels; ++i)
                    peak = std::max(peak, std::fabs(samples[i]));
                float seen = m_peak;
                while (peak > seen && !m_peak.compare_exchange_weak(seen, peak)) {
                }
                m_frames += frames;
            });
    }

    // The peak heard over the first half second of the song, in dB of full scale.
    double HeardDb(const QString& path)
    {
        m_peak = 0.0f;
        m_frames = 0;
        EXPECT_TRUE(player.PlaySong(path));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_frames >= 22050; }, 5000));
        player.Stop();
        return 20.0 * std::log10(static_cast<double>(m_peak));
    }

    void SetMode(int mode, double preamp = 0.0)
    {
        CSoundSettings settings;
        settings.nReplayGain = mode;
        settings.dPreamp = preamp;
        player.ApplySoundSettings(settings);
    }

    // An album image of two one-second tracks whose sheet gives the first its own gain and the
    // album a gain of its own; the second track has none.
    QStringList AlbumImage()
    {
        const QString image = QDir(m_dir.path()).filePath(QStringLiteral("image.flac"));
        const QString sheet = QDir(m_dir.path()).filePath(QStringLiteral("image.cue"));
        EXPECT_TRUE(ChildProcess::Run(
            QStringLiteral("sox"),
            {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
             QStringLiteral("-c"), QStringLiteral("2"), image, QStringLiteral("synth"),
             QStringLiteral("2"), QStringLiteral("sine"), QStringLiteral("440"),
             QStringLiteral("vol"), QStringLiteral("0.5")}));
        QFile file(sheet);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("REM REPLAYGAIN_ALBUM_GAIN -3.50 dB\r\nREM REPLAYGAIN_ALBUM_PEAK 0.5\r\n"
                   "TITLE \"Album\"\r\nFILE \"image.flac\" WAVE\r\n"
                   "  TRACK 01 AUDIO\r\n    REM REPLAYGAIN_TRACK_GAIN -6.02 dB\r\n"
                   "    REM REPLAYGAIN_TRACK_PEAK 0.5\r\n    INDEX 01 00:00:00\r\n"
                   "  TRACK 02 AUDIO\r\n    INDEX 01 00:01:00\r\n");
        return {CTrackEntry{image, sheet, 1}.ToEntry(), CTrackEntry{image, sheet, 2}.ToEntry()};
    }

    QTemporaryDir m_dir;
    CPlayer player{AudioOutputKind::Null};
    std::atomic<float> m_peak{0.0f};
    std::atomic<qint64> m_frames{0};
};

TEST_F(ReplayGainPlayer, ATrackTaggedMinus6dBIsHeardAtHalfTheAmplitude)
{
    // Against the same song untagged, and for the lossy ones against themselves with the gain off.
    SetMode(1);
    const double untagged = HeardDb(Song("none.flac"));
    EXPECT_NEAR(HeardDb(Song("vorbis.flac")) - untagged, 20.0 * std::log10(0.5), 0.1);
    for (const char* tagged : {"txxx.mp3", "rva2.mp3", "ape.mp3", "vorbis.ogg", "r128.opus"}) {
        SetMode(0);
        const double off = HeardDb(Song(tagged));
        SetMode(1);
        EXPECT_NEAR(HeardDb(Song(tagged)) - off, 20.0 * std::log10(0.5), 0.1) << tagged;
    }
}

TEST_F(ReplayGainPlayer, EachModeTakesItsGain)
{
    SetMode(0);
    const double untagged = HeardDb(Song("none.flac"));
    EXPECT_NEAR(HeardDb(Song("vorbis.flac")) - untagged, 0.0, 0.1);
    SetMode(2);
    EXPECT_NEAR(HeardDb(Song("vorbis.flac")) - untagged, -3.5, 0.1);
    // Auto: a song alone in the list is a track, one beside a song of its album is the album's.
    SetMode(3);
    player.SetPaths({Song("vorbis.flac")});
    EXPECT_NEAR(HeardDb(Song("vorbis.flac")) - untagged, -6.02, 0.1);
    player.SetPaths({Song("none.flac"), Song("vorbis.flac"), Song("txxx.mp3")});
    EXPECT_NEAR(HeardDb(Song("vorbis.flac")) - untagged, -3.5, 0.1);
    // The preamp is for songs without tags only.
    SetMode(1, -6.0);
    EXPECT_NEAR(HeardDb(Song("none.flac")) - untagged, -6.0, 0.1);
    EXPECT_NEAR(HeardDb(Song("vorbis.flac")) - untagged, -6.02, 0.1);
}

TEST_F(ReplayGainPlayer, ATrackOfAnAlbumImageTakesItsCueSheetsGains)
{
    const QStringList tracks = AlbumImage();
    player.SetPaths(tracks);
    SetMode(0);
    const double off = HeardDb(tracks[0]);
    SetMode(1);
    EXPECT_NEAR(HeardDb(tracks[0]) - off, -6.02, 0.1);
    // Without a gain of its own a track takes the album's.
    EXPECT_NEAR(HeardDb(tracks[1]) - off, -3.5, 0.1);
    SetMode(2);
    EXPECT_NEAR(HeardDb(tracks[0]) - off, -3.5, 0.1);
    // Auto: the tracks of one image are of one album.
    SetMode(3);
    EXPECT_NEAR(HeardDb(tracks[0]) - off, -3.5, 0.1);
}

TEST_F(ReplayGainPlayer, TheNextTrackOfTheImageTakesItsOwnGainAsItFollows)
{
    const QStringList tracks = AlbumImage();
    player.SetPaths(tracks);
    player.SetPlayMode(PlayMode::Sequential);
    SetMode(0);
    const double off = HeardDb(tracks[1]);
    SetMode(1);
    ASSERT_TRUE(player.PlaySong(tracks[0]));
    // The second track plays on in the same decoder, with the album's gain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.CurrentPath() == tracks[1]; }, 5000));
    m_peak = 0.0f;
    const qint64 from = m_frames;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frames >= from + 8820; }, 5000));
    EXPECT_NEAR(20.0 * std::log10(static_cast<double>(m_peak)) - off, -3.5, 0.1);
}

TEST_F(ReplayGainPlayer, AModeChangeReachesTheSongThatPlays)
{
    SetMode(0);
    const double untagged = HeardDb(Song("none.flac"));
    ASSERT_TRUE(player.PlaySong(Song("vorbis.flac")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frames >= 4410; }, 5000));
    SetMode(1);
    // The next block handed to the output (at most 20 ms on) is at the new gain.
    const qint64 changed = m_frames;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frames >= changed + 2 * 882; }, 5000));
    m_peak = 0.0f;
    const qint64 from = m_frames;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frames >= from + 4410; }, 5000));
    EXPECT_NEAR(20.0 * std::log10(static_cast<double>(m_peak)) - untagged, -6.02, 0.1);
}
} // namespace
