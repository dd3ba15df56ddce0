// Album images with a cue sheet beside them, as the player core takes them: one entry per
// track from every way of adding, and tracks that play as songs of their own, the next track
// of the image following in the same decoder with every sample.
#include "player/CPlayer.h"

#include "base/PlayMode.h"
#include "player/CPathOpener.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/CTrackEntry.h"
#include "support/ChildProcess.h"
#include "support/TempDirTest.h"
#include "support/TryWait.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace
{

// The rate divides evenly by the 75 CD frames of a second: one frame is 588 samples, so an INDEX
// such as 00:00:30 falls on a whole sample (17640) and the joins between tracks can be checked
// sample by sample.
constexpr int kRate = 44100;

// 专辑.cue in GBK: three tracks of 0.4 s, the second with a pregap of 5 CD frames.
const QByteArray kSheet = "PERFORMER \"\xD6\xDC\xBD\xDC\xC2\xD7\"\r\n"
                          "TITLE \"\xB7\xB6\xCC\xD8\xCE\xF7\"\r\n"
                          "FILE \"\xD7\xA8\xBC\xAD.wav\" WAVE\r\n"
                          "  TRACK 01 AUDIO\r\n    TITLE \"\xC7\xE7\xCC\xEC\"\r\n"
                          "    INDEX 01 00:00:00\r\n"
                          "  TRACK 02 AUDIO\r\n    TITLE \"\xD2\xB9\xC7\xFA\"\r\n"
                          "    INDEX 00 00:00:25\r\n    INDEX 01 00:00:30\r\n"
                          "  TRACK 03 AUDIO\r\n    TITLE \"\xB5\xBE\xCF\xE3\"\r\n"
                          "    INDEX 01 00:00:60\r\n";

// The fixture gives each test a new folder holding one FLAC image with its sheet, and a player on
// the null output whose list the test fills itself. The files are made with sox and flac, so both
// tools must be installed for the set-up to succeed.
class AlbumTracks : public TempDirTest
{
protected:
    void SetUp() override
    {
        // The base runs first because the paths below are built from Dir(). A failed ASSERT in
        // this method makes GoogleTest skip the test body, so no test runs against a half-made
        // album.
        TempDirTest::SetUp();
        m_folder = Dir() + QStringLiteral("/专辑");
        ASSERT_TRUE(QDir().mkpath(m_folder));
        const QString wav = m_folder + QStringLiteral("/sweep.wav");
        // A sweep, so that a sample lost or repeated at a join shows.
        ASSERT_TRUE(ChildProcess::Run(
            QStringLiteral("sox"),
            {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(kRate),
             QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"),
             wav, QStringLiteral("synth"), QStringLiteral("1.2"), QStringLiteral("sine"),
             QStringLiteral("100-8000")}));
        // The sheet names a .wav that was packed into a .flac later.
        m_image = m_folder + QStringLiteral("/专辑.flac");
        ASSERT_TRUE(ChildProcess::Run(QStringLiteral("flac"),
                                      {QStringLiteral("-s"), QStringLiteral("-o"), m_image, wav}));
        // The image must be the only audio in the folder. A WAV left behind would be one more song
        // for the folder scan to find beside the three tracks.
        QFile::remove(wav);
        m_sheet = m_folder + QStringLiteral("/专辑.cue");
        QFile sheet(m_sheet);
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
        // The bytes go out as GBK, unconverted. The local QFile flushes and closes when SetUp
        // returns, so the sheet is complete on disk before a test body reads it.
        sheet.write(kSheet);
    }

    // Builds the string under which a track stands in the playlist, from the image, the sheet and
    // the sheet's own track number, counted from 1. Tests compare these strings with the player's
    // paths, so the player has to spell both paths as the fixture does.
    QString Track(int number) const { return CTrackEntry{m_image, m_sheet, number}.ToEntry(); }
    QStringList Tracks() const { return {Track(1), Track(2), Track(3)}; }

    QString m_folder;
    QString m_image;
    QString m_sheet;
    CPlayer m_player{AudioOutputKind::Null};
};

TEST_F(AlbumTracks, AnImageOrItsSheetJoinsAsItsTracksAndOnlyOnce)
{
    // Both ways in must lead to the same entries, which is why the second pass expects the same
    // three strings although it was given the sheet and not the image.
    for (const QString& added : {m_image, m_sheet}) {
        SCOPED_TRACE(added.toStdString());
        // Both passes share the fixture's player, so the list is emptied first; otherwise the
        // second append would find its tracks already listed and prove nothing.
        m_player.ClearPaths();
        m_player.AppendPaths({added});
        EXPECT_EQ(m_player.Paths().ToStrings(), Tracks());
        // The spy starts after the first append, so it counts only the repeated additions.
        QSignalSpy already(&m_player, &CPlayer::alreadyListed);
        m_player.AddSingleFile(m_image);
        m_player.AppendPaths({m_sheet});
        EXPECT_EQ(m_player.Paths().ToStrings(), Tracks());
        // Only AddSingleFile reports a duplicate, and it does so once for the whole image, not
        // once for each of its three tracks. AppendPaths passes over listed entries silently.
        EXPECT_EQ(already.size(), 1);
    }
}

// "Open with" and the command line: the album's first track plays; a drop only adds.
TEST_F(AlbumTracks, ASheetOrImageOpenedOrDroppedIsItsTracks)
{
    for (const QString& given : {m_sheet, m_image}) {
        SCOPED_TRACE(given.toStdString());
        CPlayer player(AudioOutputKind::Null);
        CPathOpener opener(player);
        opener.Open({given});
        EXPECT_EQ(player.Paths().ToStrings(), Tracks());
        EXPECT_EQ(player.CurrentPath(), Track(1));
        EXPECT_TRUE(player.IsPlaying());
        player.Stop();

        CPlayer dropped(AudioOutputKind::Null);
        CPathOpener dropOpener(dropped);
        dropOpener.Drop({given});
        EXPECT_EQ(dropped.Paths().ToStrings(), Tracks());
        // A drop fills the list but opens no song, so the device of this fresh player is still
        // closed.
        EXPECT_FALSE(dropped.Device().IsOpen());
    }
}

TEST_F(AlbumTracks, TheFolderScanFindsTheTracks)
{
    QSignalSpy finished(&m_player, &CPlayer::scanFinished);
    // The scan starts one level above the album, so it has to descend into the folder. It meets
    // both the image and the sheet there and must still list three entries, not six.
    ASSERT_TRUE(m_player.StartFolderScan(Dir()));
    // The scan reports its end by a signal, so the list is read only after that has arrived.
    TRY_EQ(finished.size(), 1);
    EXPECT_EQ(m_player.Paths().ToStrings(), Tracks());
}

TEST_F(AlbumTracks, ATrackPlaysItsOwnTimeAndTheNextTrackFollowsInTheSameDecoder)
{
    // The tap is called while the player plays and the test reads the vectors from its own thread,
    // so both sides take this lock.
    std::mutex mutex;
    std::vector<float> heard;
    m_player.Device().SetSampleTap([&](const float* samples, qint64 frames, const AudioFormat& f) {
        std::lock_guard lock(mutex);
        // Samples are interleaved: the buffer holds frames times channels floats, two for each
        // stereo frame.
        heard.insert(heard.end(), samples, samples + frames * f.channels);
    });
    // The reference player below is set to the same volume, since the two recordings are compared
    // for exact equality.
    m_player.SetVolume(1000);
    m_player.SetPaths(CPathList(Tracks()));
    m_player.SetPlayMode(PlayMode::Sequential);
    QSignalSpy continued(&m_player.Device(), &CMci::trackContinued);
    QSignalSpy ended(&m_player, &CPlayer::songEnded);

    m_player.PlaySong(Track(1));
    // Track 1 runs to track 2's INDEX 01: its pregap plays at its end.
    EXPECT_EQ(m_player.Device().GetStatus(CMci::MCI_STATUS_LENGTH), 400u);
    // Three tracks have two joins, 1 to 2 and 2 to 3, and each is told once by trackContinued.
    TRY_EQ_WITHIN(continued.size(), 2, 5000);
    EXPECT_EQ(m_player.CurrentPath(), Track(3));
    // Track 3 has no following index to end it: it runs from 00:00:60, which is 0.8 s, to the
    // image's end at 1.2 s, again 400 ms.
    EXPECT_EQ(m_player.Device().GetStatus(CMci::MCI_STATUS_LENGTH), 400u);
    EXPECT_EQ(m_player.LastSong(), Track(3));
    // songEnded carries the path of what follows, not of what ended, so the first one names track
    // 2. The count may already be above two if track 3 has ended as well, hence the lower bound.
    ASSERT_GE(ended.size(), 2);
    EXPECT_EQ(ended.at(0).at(0).toString(), Track(2));
    EXPECT_EQ(ended.at(1).at(0).toString(), Track(3));
    // The image's end ends track 3; the sequential mode then opens track 1 anew.
    TRY_TRUE_WITHIN(ended.size() >= 3, 5000);
    m_player.Stop();

    // A second player plays the image by its plain path as one undivided song. Its samples are the
    // yardstick for the three joined tracks.
    CPlayer reference(AudioOutputKind::Null);
    std::vector<float> whole;
    reference.Device().SetSampleTap([&](const float* samples, qint64 frames, const AudioFormat& f) {
        std::lock_guard lock(mutex);
        whole.insert(whole.end(), samples, samples + frames * f.channels);
    });
    reference.SetVolume(1000);
    QSignalSpy referenceEnded(&reference, &CPlayer::songEnded);
    reference.PlaySong(m_image);
    TRY_EQ_WITHIN(referenceEnded.size(), 1, 5000);

    std::lock_guard lock(mutex);
    // 1.2 s at 44100 frames a second is 52920 frames, or 105840 floats in stereo.
    ASSERT_EQ(whole.size(), size_t(1.2 * kRate) * 2);
    // The recording may be longer, because track 1 can start again before the stop. It must not be
    // shorter: std::equal below takes only the start of the second range and would read past its
    // end.
    ASSERT_GE(heard.size(), whole.size());
    // Every sample of the image, once and in order, across both joins.
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), heard.begin()));
}

// A mode chosen while the track plays is the one its end follows.
TEST_F(AlbumTracks, LeavingTheSequentialModeTakesTheFollowingTrackBack)
{
    m_player.SetPaths(CPathList(Tracks()));
    m_player.SetPlayMode(PlayMode::Sequential);
    QSignalSpy continued(&m_player.Device(), &CMci::trackContinued);
    QSignalSpy ended(&m_player, &CPlayer::songEnded);
    m_player.PlaySong(Track(1));
    // The mode changes after track 1 has started, when track 2 may already be lined up behind it.
    // Were the mode read only at the start, track 2 would join on and trackContinued would be
    // told.
    m_player.SetPlayMode(PlayMode::Loop);
    TRY_TRUE_WITHIN(!ended.isEmpty(), 5000);
    // Loop names track 1 itself as what follows.
    EXPECT_EQ(ended.at(0).at(0).toString(), Track(1));
    EXPECT_TRUE(continued.isEmpty());
    // Loop would repeat the track without end.
    m_player.Stop();
}

TEST_F(AlbumTracks, RowsAndTitlesAreTheSheetsTexts)
{
    m_player.AppendPaths({m_image});
    CPlaylistModel model;
    model.SetPaths(m_player.Paths());
    ASSERT_EQ(model.rowCount(), 3);
    const QStringList names = {QStringLiteral("01 晴天"), QStringLiteral("02 夜曲"),
                               QStringLiteral("03 稻香")};
    // The name column shows the track number in two digits and the title, decoded from the sheet's
    // GBK. The path column shows the image's file and not the longer entry string.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.data(model.index(row, CPlaylistModel::ColumnName)).toString(),
                  names.at(row));
        EXPECT_EQ(model.data(model.index(row, CPlaylistModel::ColumnPath)).toString(), m_image);
    }
    // The tracks have no PERFORMER line of their own, so the name ends with the one at the head of
    // the sheet.
    EXPECT_EQ(m_player.SongName(Track(2)), QStringLiteral("02 夜曲 - 周杰伦"));
    const std::optional<CTrackTexts> texts = m_player.TrackTexts(Track(3));
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->number, 3);
    EXPECT_EQ(texts->title, QStringLiteral("稻香"));
    EXPECT_EQ(texts->performer, QStringLiteral("周杰伦"));
    EXPECT_EQ(texts->album, QStringLiteral("范特西"));
    // The plain image path is no track entry, so it comes back unchanged.
    EXPECT_EQ(m_player.SongName(m_image), m_image);
}

// A sheet inside the image: FLAC's CUESHEET comment or metadata block, the APEv2 Cuesheet item
// of WavPack, APE and TAK.
TEST_F(AlbumTracks, ASheetInsideTheImageGivesItsTracks)
{
    const QString folder = Dir() + QStringLiteral("/内嵌");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sheet = folder + QStringLiteral("/sheet.txt");
    QFile text(sheet);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Tags hold UTF-8.
    text.write(QStringLiteral("TITLE \"内嵌\"\nFILE \"x.wav\" WAVE\nTRACK 01 AUDIO\n"
                              "TITLE \"甲\"\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE \"乙\"\n"
                              "INDEX 01 00:00:30\n")
                   .toUtf8());
    // The tools below read the sheet from disk, so the buffered text must be written out first.
    text.close();
    const QString wav = folder + QStringLiteral("/x.wav");
    ASSERT_TRUE(
        ChildProcess::Run(QStringLiteral("sox"),
                          {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(kRate),
                           QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                           QStringLiteral("16"), wav, QStringLiteral("synth"), QStringLiteral("1"),
                           QStringLiteral("sine"), QStringLiteral("440")}));
    const QString flac = folder + QStringLiteral("/内嵌.flac");
    ASSERT_TRUE(ChildProcess::Run(QStringLiteral("flac"),
                                  {QStringLiteral("-s"), QStringLiteral("-o"), flac,
                                   QStringLiteral("--tag-from-file=CUESHEET=") + sheet, wav}));
    const QString wv = folder + QStringLiteral("/内嵌.wv");
    ASSERT_TRUE(
        ChildProcess::Run(QStringLiteral("wavpack"),
                          {QStringLiteral("-q"), QStringLiteral("-y"), QStringLiteral("-w"),
                           QStringLiteral("Cuesheet=@") + sheet, wav, QStringLiteral("-o"), wv}));
    // The metadata block `flac --cuesheet` writes holds the times only.
    const QString block = folder + QStringLiteral("/块.flac");
    ASSERT_TRUE(ChildProcess::Run(QStringLiteral("flac"),
                                  {QStringLiteral("-s"), QStringLiteral("-o"), block,
                                   QStringLiteral("--cuesheet=") + sheet, wav}));
    const QString ape = folder + QStringLiteral("/内嵌.ape");
    ASSERT_TRUE(ChildProcess::Run(QStringLiteral("jmac"), {QStringLiteral("c2"), wav, ape}));
    // No Debian tool makes TAK: a stream's start, which FFmpeg cannot play, is enough for its tag.
    const QString tak = folder + QStringLiteral("/内嵌.tak");
    QFile takFile(tak);
    ASSERT_TRUE(takFile.open(QIODevice::WriteOnly));
    takFile.write("tBaK" + QByteArray(4000, '\x5A'));
    // Closed before the tag is written, so that the tag lands behind the complete filler.
    takFile.close();
    // mutagen writes the APEv2 tag behind the audio, as tag editors do.
    for (const QString& tagged : {ape, tak}) {
        ASSERT_TRUE(ChildProcess::Run(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, mutagen.apev2 as a\n"
                            "t = a.APEv2()\n"
                            "t['Cuesheet'] = open(sys.argv[2], encoding='utf-8').read()\n"
                            "t.save(sys.argv[1])\n"),
             tagged, sheet}));
    }
    for (const QString& image : {flac, wv, block, ape, tak}) {
        SCOPED_TRACE(image.toStdString());
        CPlayer player(AudioOutputKind::Null);
        player.AppendPaths({image});
        // With the sheet inside, the image stands in both places of the entry, as audio and as
        // sheet.
        const QStringList tracks{CTrackEntry{image, image, 1}.ToEntry(),
                                 CTrackEntry{image, image, 2}.ToEntry()};
        EXPECT_EQ(player.Paths().ToStrings(), tracks);
        // A sheet block without titles leaves the file name to stand in for the title, still
        // behind the track number.
        EXPECT_EQ(player.SongName(tracks.at(1)),
                  image == block ? QStringLiteral("02 块.flac") : QStringLiteral("02 乙"));
        if (image == tak)
            continue;
        ASSERT_TRUE(player.OpenSong(tracks.at(1)));
        // Track 2 starts at 00:00:30, which is 0.4 s, and runs to the end of the one-second tone,
        // leaving 600 ms.
        EXPECT_EQ(player.Device().GetStatus(CMci::MCI_STATUS_LENGTH), 600u);
        player.Stop();
    }
}

// The folder scan opens a large FLAC for the sheet inside it: an image of seven minutes
// of noise, which FLAC cannot make much smaller than the 64 MiB from which a file counts as one.
TEST_F(AlbumTracks, TheFolderScanFindsTheTracksOfASheetInsideALargeImage)
{
    const QString folder = Dir() + QStringLiteral("/大碟");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sheet = folder + QStringLiteral("/sheet.txt");
    QFile text(sheet);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("FILE \"x.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
               "INDEX 01 03:00:00\n");
    text.close();
    const QString wav = folder + QStringLiteral("/x.wav");
    // 420 s of 16-bit stereo are 74088000 bytes of samples, while 64 MiB are 67108864, so the
    // encoder may save at most about 9 percent before the image becomes too small for this test.
    ASSERT_TRUE(ChildProcess::Run(
        QStringLiteral("sox"),
        {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(kRate), QStringLiteral("-c"),
         QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), wav,
         QStringLiteral("synth"), QStringLiteral("420"), QStringLiteral("whitenoise"),
         QStringLiteral("vol"), QStringLiteral("0.5")}));
    const QString image = folder + QStringLiteral("/大碟.flac");
    ASSERT_TRUE(ChildProcess::Run(
        QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-0"), QStringLiteral("-o"),
                                 image, QStringLiteral("--tag-from-file=CUESHEET=") + sheet, wav}));
    // With the WAV gone the scan has one audio file to find, and the expected list holds nothing
    // but its two tracks.
    QFile::remove(wav);
    // Checks the test's own premise: a smaller image would no longer exercise the case of a large
    // file.
    ASSERT_GE(QFileInfo(image).size(), 64 * 1024 * 1024);
    QSignalSpy finished(&m_player, &CPlayer::scanFinished);
    ASSERT_TRUE(m_player.StartFolderScan(folder));
    TRY_EQ(finished.size(), 1);
    EXPECT_EQ(m_player.Paths().ToStrings(), (QStringList{CTrackEntry{image, image, 1}.ToEntry(),
                                                         CTrackEntry{image, image, 2}.ToEntry()}));
}

TEST_F(AlbumTracks, ASeekLandsWithinTheTrack)
{
    m_player.SetPaths(CPathList(Tracks()));
    ASSERT_TRUE(m_player.OpenSong(Track(2)));
    EXPECT_EQ(m_player.Device().GetStatus(CMci::MCI_STATUS_LENGTH), 400u);
    // The ratio is a share of the track and not of the image: half of 400 ms is 200 ms on the
    // track's clock, which lies at 0.6 s in the image.
    m_player.SeekToRatio(0.5);
    EXPECT_EQ(m_player.Device().GetStatus(CMci::MCI_STATUS_POSITION), 200u);
    m_player.Stop();
}

} // namespace
