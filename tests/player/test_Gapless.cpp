// Songs that follow each other in the play mode join without a gap: the next one is opened in the
// last seconds of the one playing and its first sample follows that one's last in the same
// stream. Measured at the null output's tap, on a tone cut into pieces at places that are no
// encoder's frame boundary, in real time.
#include "player/CPlayer.h"

#include "AudioTestSupport.h"

#include "audio/CNullOutput.h"
#include "base/PlayMode.h"
#include "support/TempDirTest.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

using AudioTest::Recorder;

namespace
{
constexpr int kRate = 44100;
constexpr int kFrequency = 997;
// Where the tone is cut: three songs of about 1.1, 0.9 and 1.3 s.
constexpr qint64 kCuts[] = {0, 48611, 88337, 145000};
// A millisecond of samples.
constexpr qint64 kMs = kRate / 1000;

QStringList Pieces(const QString& suffix)
{
    QStringList paths;
    for (int i = 0; i < 3; ++i)
        paths << TestMedia::TonePiece(suffix, kCuts[i], kCuts[i + 1] - kCuts[i], kFrequency, kRate);
    return paths;
}

struct Heard
{
    qint64 frames = 0;
    // The longest run of samples near zero between the first and the last sound.
    qint64 longestSilence = 0;
    double largestStep = 0;
};

Heard Measure(const std::vector<float>& samples)
{
    Heard heard;
    heard.frames = static_cast<qint64>(samples.size()) / 2;
    qint64 run = 0;
    bool sounded = false;
    for (qint64 i = 0; i < heard.frames; ++i) {
        const float x = samples[static_cast<size_t>(2 * i)];
        if (std::fabs(x) < 0.01f) {
            ++run;
        } else {
            // Silence before the first sound is no gap between songs.
            if (sounded)
                heard.longestSilence = std::max(heard.longestSilence, run);
            sounded = true;
            run = 0;
        }
        if (i > 0)
            heard.largestStep = std::max<double>(
                heard.largestStep, std::fabs(x - samples[static_cast<size_t>(2 * (i - 1))]));
    }
    return heard;
}

// A null output that counts its streams: a song change that opens a new one leaves a gap.
class CountingOutput : public CNullOutput
{
public:
    bool Open(const AudioFormat& format) override
    {
        ++opens;
        return CNullOutput::Open(format);
    }
    std::atomic<int> opens{0};
};

// The largest step between neighbouring samples within the songs themselves, as decoded.
double OwnLargestStep(const QStringList& songs)
{
    double step = 0;
    for (const QString& song : songs) {
        const std::vector<float> samples = AudioTest::DecodeAll(song).samples;
        for (size_t i = 2; i < samples.size(); i += 2)
            step = std::max<double>(step, std::fabs(samples[i] - samples[i - 2]));
    }
    return step;
}

class Gapless : public TempDirTest, public ::testing::WithParamInterface<const char*>
{
protected:
    CountingOutput* output = new CountingOutput;
    CPlayer player{std::unique_ptr<IAudioOutput>(output)};
};

// 顺序 through three songs, then 手动 so that the last one ends the run: at the tap the three
// play as the one tone they were cut from.
TEST_P(Gapless, SongsCutFromOneToneJoinIntoIt)
{
    const QStringList songs = Pieces(QString::fromLatin1(GetParam()));
    for (const QString& song : songs)
        ASSERT_FALSE(song.isEmpty());
    Recorder recorder;
    player.Device().SetSampleTap(recorder.Tap());
    player.SetPaths(CPathList(songs));
    player.SetPlayMode(PlayMode::Sequential);
    player.SetVolume(1000);
    QStringList started;
    QObject::connect(&player, &CPlayer::songStarted, &player, [&] {
        started << player.CurrentPath();
        // The last song: nothing follows it.
        if (player.CurrentPath() == songs.last())
            player.SetPlayMode(PlayMode::Manual);
    });
    player.OpenAndPlay(songs.first());
    TRY_TRUE_WITHIN(!player.Device().IsOpen(), 20000);
    EXPECT_EQ(started, songs);

    const std::vector<float> samples = recorder.Samples();
    const Heard heard = Measure(samples);
    // The tone's own largest step between neighbouring samples; a lost sample doubles it.
    const double toneStep = OwnLargestStep(songs);
    std::printf("%s: %lld frames of %lld, longest silence %lld samples, largest step %.4f "
                "(the tone's %.4f)\n",
                GetParam(), static_cast<long long>(heard.frames), static_cast<long long>(kCuts[3]),
                static_cast<long long>(heard.longestSilence), heard.largestStep, toneStep);
    EXPECT_LE(heard.longestSilence, kMs);
    // Silence throughout would pass the other checks.
    EXPECT_GT(heard.largestStep, toneStep * 0.9);
    EXPECT_LE(heard.largestStep, toneStep + 0.005);
    // One stream throughout: no song change reopened it.
    EXPECT_EQ(output->opens, 1);
    EXPECT_NEAR(static_cast<double>(heard.frames), static_cast<double>(kCuts[3]),
                static_cast<double>(kMs));
    // Sample for sample the tone: none lost, none twice.
    double worst = 0;
    for (qint64 i = 0; i < std::min<qint64>(heard.frames, kCuts[3]); ++i)
        worst = std::max(worst, std::fabs(samples[static_cast<size_t>(2 * i)] -
                                          TestMedia::ToneSample(i, kFrequency, kRate)));
    EXPECT_LT(worst, 0.05);
}

class EarlyOpen : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        songs = Pieces(QStringLiteral("flac"));
        for (const QString& song : songs)
            ASSERT_FALSE(song.isEmpty());
        player.SetPaths(CPathList(songs));
        player.SetPlayMode(PlayMode::Sequential);
        player.SetVolume(1000);
    }

    // Plays the first song until the second is queued to follow it.
    void PlayUntilQueued()
    {
        player.OpenAndPlay(songs.at(0));
        TRY_TRUE_WITHIN(!player.Device().QueuedPath().isEmpty(), 5000);
        ASSERT_EQ(player.Device().QueuedPath(), songs.at(1));
    }

    quint32 Position() const { return player.Device().GetStatus(CMci::MCI_STATUS_POSITION); }

    QStringList songs;
    CountingOutput* output = new CountingOutput;
    CPlayer player{std::unique_ptr<IAudioOutput>(output)};
};

// The change is told when the next song's first sample is heard, not when it was decoded: up to
// then the old song's path and clock hold, and its clock runs up to its end.
TEST_F(EarlyOpen, TheSongChangeIsToldWhenItsFirstSampleIsHeard)
{
    const quint32 firstLength = static_cast<quint32>(kCuts[1] * 1000 / kRate);
    quint32 lastOfFirst = 0;
    quint32 firstOfSecond = 0;
    QString pathWhenTold;
    QObject::connect(&player, &CPlayer::songEnded, &player, [&](const QString& next) {
        if (next == songs.at(1) && pathWhenTold.isEmpty()) {
            pathWhenTold = player.CurrentPath();
            firstOfSecond = Position();
        }
    });
    // Sampled as the window's tick does, which also checks for the change.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &player, [&] {
        if (player.CurrentPath() == songs.at(0))
            lastOfFirst = std::max(lastOfFirst, Position());
        player.PlayOnIfEnded();
    });
    tick.start(10);
    PlayUntilQueued();
    TRY_TRUE_WITHIN(!pathWhenTold.isEmpty(), 5000);
    EXPECT_EQ(pathWhenTold, songs.at(1));
    EXPECT_EQ(player.Title(), songs.at(0)) << "the title the user chose stays";
    EXPECT_GE(lastOfFirst + 60, firstLength) << "the first song's clock ran to its end";
    EXPECT_LT(firstOfSecond, 60u) << "the second song's clock starts at its start";
    EXPECT_EQ(player.Device().GetStatus(CMci::MCI_STATUS_LENGTH),
              static_cast<quint32>((kCuts[2] - kCuts[1]) * 1000 / kRate));
    EXPECT_EQ(output->opens, 1);
}

// A stop, a seek or another song in the last seconds takes the early open back: what follows is
// what the user's action leads to, and nothing of the queued song is heard.
TEST_F(EarlyOpen, AStopASeekOrAnotherSongCancelsIt)
{
    struct Case
    {
        const char* name;
        std::function<void(CPlayer&, const QStringList&)> act;
        // The song open afterwards; empty: none.
        int openAfter;
    };
    const Case cases[] = {
        {"a stop", [](CPlayer& p, const QStringList&) { p.Stop(); }, -1},
        {"a seek", [](CPlayer& p, const QStringList&) { p.SeekToRatio(0.2); }, 0},
        {"another song", [](CPlayer& p, const QStringList& s) { p.PlaySong(s.at(2)); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList started;
        const auto connection = QObject::connect(&player, &CPlayer::songStarted, &player,
                                                 [&] { started << player.CurrentPath(); });
        PlayUntilQueued();
        started.clear();
        c.act(player, songs);
        EXPECT_TRUE(player.Device().QueuedPath().isEmpty());
        if (c.openAfter < 0) {
            EXPECT_FALSE(player.Device().IsOpen());
        } else {
            EXPECT_EQ(player.CurrentPath(), songs.at(c.openAfter));
            // Its clock goes on from where the action put it, in the song the action meant.
            const quint32 from = Position();
            TRY_TRUE_WITHIN(Position() > from + 100, 3000);
            EXPECT_EQ(player.CurrentPath(), songs.at(c.openAfter));
        }
        EXPECT_FALSE(started.contains(songs.at(1))) << "the cancelled song was not played";
        QObject::disconnect(connection);
        player.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Gapless, ::testing::Values("mp3", "flac", "ogg"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });
} // namespace
