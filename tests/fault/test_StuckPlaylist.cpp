// The playlist's own readers on a mount whose reads and listings block (stall_fs, mounted by
// stuck_file.sh): a folder scan stuck in a listing stops within its bound (and the window's exit
// saves and ends meanwhile), a track's sheet whose read blocks is given up once its bound is
// past, a playlist file whose read blocks counts as not read once the
// loader's bound is past, and the window's first click and its exit return without touching
// that file. The reads and listings coming back later reach nothing that is gone.
#include "app/PlayerFixture.h"

#include "fault/StallControl.h"
#include "playlist/CAlbumTracks.h"
#include "playlist/CCueLocator.h"
#include "playlist/CFolderScanner.h"
#include "playlist/CPlaylistFile.h"
#include "playlist/CPlaylistLoader.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/CTrackEntry.h"
#include "support/FilesLogCapture.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"
#include "tag/CTagReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace
{
// Generous: it tells "returned" from "waited for the mount", not fast from slow. The
// watchdog lets the mount go well after it, so a call that waits for the mount fails late.
constexpr qint64 kSlackMs = 2000;
constexpr auto kWatchdog = std::chrono::seconds(20);

qint64 ElapsedMs(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return timer.elapsed();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StuckPlaylistTest : public PlayerFixture
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        if (!StallMountFromEnvironment(&m_mount, &m_backing))
            GTEST_SKIP() << kNotThroughStallScript;
        m_control = std::make_unique<StallControl>(m_mount);
        ASSERT_TRUE(m_control->Thaw());
        for (const QFileInfo& entry : QDir(m_backing).entryInfoList(QDir::Files))
            QFile::remove(entry.filePath());
        m_watchdog = std::make_unique<StallWatchdog>(*m_control, kWatchdog);
    }

    void TearDown() override
    {
        if (!m_control)
            return;
        dlg.reset();
        m_control->Thaw();
        // Whatever was left in the mount lets it go once its read or listing returns.
        TRY_TRUE_WITHIN(m_control->Waiting() == 0 && m_control->Open() == 0, 10000);
        m_watchdog.reset();
    }

    // A file of the served folder, seen through the mount.
    QString Serve(const QString& name, const QByteArray& bytes)
    {
        QFile file(QDir(m_backing).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return QDir(m_mount).filePath(name);
    }

    // Holds the mount, then waits until whatever started reads or lists it is held there.
    void FreezeAndWaitForAHeldCaller(const std::function<void()>& start)
    {
        ASSERT_TRUE(m_control->Freeze());
        start();
        TRY_TRUE_WITHIN(m_control->Waiting() > 0, 10000);
    }

    // Lets the mount go and waits until the reader left behind has let go of it.
    void ThawAndWaitForTheReaderToLetGo()
    {
        ASSERT_TRUE(m_control->Thaw());
        TRY_TRUE_WITHIN(m_control->Waiting() == 0 && m_control->Open() == 0, 10000);
    }

    static QStringList Songs()
    {
        return {QStringLiteral("/music/一.mp3"), QStringLiteral("/music/two.wav")};
    }

    QString m_mount;
    QString m_backing;
    std::unique_ptr<StallControl> m_control;
    std::unique_ptr<StallWatchdog> m_watchdog;
};

// How the scanner stuck in a listing is let go: a stop, or its owner going.
enum class ScanEnd { Stop, Destroy };

class StuckScanTest : public StuckPlaylistTest, public ::testing::WithParamInterface<ScanEnd>
{
};

TEST_P(StuckScanTest, AScanStuckInAListingStopsWithinItsBoundAndTheThawReachesNothing)
{
    Serve(QStringLiteral("甲.mp3"), "x");
    Serve(QStringLiteral("乙.wav"), "x");
    auto scanner = std::make_unique<CFolderScanner>();
    int fromMount = 0;
    QObject::connect(scanner.get(), &CFolderScanner::eventsFound, [&](const ScanBatch& events) {
        for (qsizetype i = 0; i < events.size(); ++i)
            fromMount += events.paths.at(i).startsWith(m_mount) ? 1 : 0;
    });
    QSignalSpy finished(scanner.get(), &CFolderScanner::finished);
    ASSERT_NO_FATAL_FAILURE(FreezeAndWaitForAHeldCaller(
        [&] { ASSERT_TRUE(scanner->Start(m_mount, CPathList(), CPathIndex())); }));

    const qint64 bound = CFolderScanner::kStopBound.count() + kSlackMs;
    if (GetParam() == ScanEnd::Stop) {
        EXPECT_LT(ElapsedMs([&] { scanner->Stop(); }), bound);
        EXPECT_FALSE(scanner->IsRunning());
    } else {
        EXPECT_LT(ElapsedMs([&] { scanner.reset(); }), bound);
    }
    EXPECT_GE(m_control->Waiting(), 1) << "the listing was let go before the scan was";

    if (scanner) {
        // The scanner takes a new scan while the old walk is still stuck, and finishes it.
        QTemporaryDir local;
        ASSERT_TRUE(local.isValid());
        QFile song(QDir(local.path()).filePath(QStringLiteral("丙.mp3")));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
        ASSERT_TRUE(scanner->Start(local.path(), CPathList(), CPathIndex()));
        ASSERT_TRUE(finished.wait(10000));
        EXPECT_EQ(finished.size(), 1);
    }
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
    // The thawed mount is walked by a new scan to its end, by which time the walk left behind
    // has long posted whatever it would have.
    CFolderScanner after;
    int found = 0;
    QObject::connect(&after, &CFolderScanner::eventsFound, [&](const ScanBatch& events) {
        for (qsizetype i = 0; i < events.size(); ++i)
            found += events.kinds.at(i) == ScanEvent::Kind::Found ? 1 : 0;
    });
    QSignalSpy afterFinished(&after, &CFolderScanner::finished);
    ASSERT_TRUE(after.Start(m_mount, CPathList(), CPathIndex()));
    ASSERT_TRUE(afterFinished.wait(10000));
    EXPECT_EQ(found, 2);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fromMount, 0) << "a stopped scan delivered steps";
    if (scanner) {
        EXPECT_EQ(finished.size(), 1) << "a stopped scan said it finished";
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, StuckScanTest, ::testing::Values(ScanEnd::Stop, ScanEnd::Destroy),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param == ScanEnd::Stop ? "Stop"
                                                                                : "Destroy");
                         });

// The window's exit while its scan is stuck in a listing: it saves the list and ends.
TEST_F(StuckPlaylistTest, TheExitDuringAStuckScanSavesTheListAndReturns)
{
    Serve(QStringLiteral("甲.mp3"), "x");
    CSonviraDlg& window = Start();
    window.Player().SetPaths(Songs());
    ASSERT_NO_FATAL_FAILURE(FreezeAndWaitForAHeldCaller(
        [&] { ASSERT_TRUE(window.Player().StartFolderScan(m_mount)); }));
    ASSERT_TRUE(window.Player().IsScanRunning());

    EXPECT_LT(ElapsedMs([&] { dlg.reset(); }), CFolderScanner::kStopBound.count() + kSlackMs);
    EXPECT_GE(m_control->Waiting(), 1) << "the listing was let go before the exit";
    EXPECT_EQ(CPlaylistFile::Load(ProgramFile(QStringLiteral("Default.xpl"))).paths, Songs());
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
}

// How a file joins the playlist from the window: each looks in its folder for a cue sheet.
struct JoinCase
{
    const char* name;
    std::function<void(CPlayer&, const QString&)> join;

    friend void PrintTo(const JoinCase& join, std::ostream* out) { *out << join.name; }
};

class StuckSheetLookTest : public StuckPlaylistTest, public ::testing::WithParamInterface<JoinCase>
{
};

// A file added from a folder whose listing blocks joins as itself once the look's bound is past,
// and the window's exit returns with the look still held.
TEST_P(StuckSheetLookTest, AFileFromAStuckFolderJoinsAsItselfWithinTheBound)
{
    const QString song = Serve(QStringLiteral("专辑.flac"), "x");
    CSonviraDlg& window = Start();
    qint64 elapsed = 0;
    ASSERT_NO_FATAL_FAILURE(FreezeAndWaitForAHeldCaller(
        [&] { elapsed = ElapsedMs([&] { GetParam().join(window.Player(), song); }); }));
    EXPECT_LT(elapsed, CAlbumTracks::kLookBound.count() + kSlackMs);
    EXPECT_EQ(window.Player().Paths(), QStringList{song});
    EXPECT_LT(ElapsedMs([&] { dlg.reset(); }), CFolderScanner::kStopBound.count() + kSlackMs);
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
}

INSTANTIATE_TEST_SUITE_P(Joins, StuckSheetLookTest,
                         ::testing::Values(JoinCase{"AddSingleFile",
                                                    [](CPlayer& player, const QString& path) {
                                                        player.AddSingleFile(path);
                                                    }},
                                           JoinCase{"AppendPaths",
                                                    [](CPlayer& player, const QString& path) {
                                                        player.AppendPaths({path});
                                                    }}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What the window does with a track of an album image, each reading its sheet.
struct TrackShowCase
{
    const char* name;
    std::function<void(CSonviraDlg&, const QString&)> show;

    friend void PrintTo(const TrackShowCase& show, std::ostream* out) { *out << show.name; }
};

class StuckTrackSheetTest : public StuckPlaylistTest,
                            public ::testing::WithParamInterface<TrackShowCase>
{
};

// A track whose sheet sits on a mount whose reads block holds the window no longer than the
// sheet reader's bound, and the window's exit returns with the read still held.
TEST_P(StuckTrackSheetTest, ATrackWhoseSheetReadBlocksHoldsTheWindowOnlyForTheBound)
{
    const QString image = Serve(QStringLiteral("专辑.flac"), "x");
    const QString sheet = Serve(QStringLiteral("专辑.cue"),
                                "FILE \"专辑.flac\" WAVE\nTRACK 01 AUDIO\nTITLE \"爱在西元前\"\n"
                                "INDEX 01 00:00:00\n");
    const QString track = CTrackEntry{image, sheet, 1}.ToEntry();
    CSonviraDlg& window = Start();
    window.Player().SetPaths({track});
    window.FillList(window.Player().Paths());
    qint64 elapsed = 0;
    ASSERT_NO_FATAL_FAILURE(FreezeAndWaitForAHeldCaller(
        [&] { elapsed = ElapsedMs([&] { GetParam().show(window, track); }); }));
    EXPECT_LT(elapsed, CCueLocator::kLoadBound.count() + kSlackMs);
    EXPECT_GE(m_control->Waiting(), 1) << "the sheet's read was let go before the window was";
    EXPECT_LT(ElapsedMs([&] { dlg.reset(); }), CFolderScanner::kStopBound.count() + kSlackMs);
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
}

INSTANTIATE_TEST_SUITE_P(
    Shows, StuckTrackSheetTest,
    ::testing::Values(TrackShowCase{"Row",
                                    [](CSonviraDlg& window, const QString&) {
                                        const CPlaylistModel* model = Seam(window).m_listModel;
                                        model->data(model->index(0, CPlaylistModel::ColumnName));
                                    }},
                      TrackShowCase{"Title",
                                    [](CSonviraDlg& window, const QString& track) {
                                        window.Player().SongName(track);
                                    }},
                      TrackShowCase{"Play",
                                    [](CSonviraDlg& window, const QString& track) {
                                        EXPECT_FALSE(window.Player().PlaySong(track));
                                    }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Whether the loader is still there when the read comes back.
enum class LoaderEnd { Kept, Destroyed };

class StuckLoadTest : public StuckPlaylistTest, public ::testing::WithParamInterface<LoaderEnd>
{
};

TEST_P(StuckLoadTest, APlaylistWhoseReadBlocksCountsAsRefusedOnceTheBoundIsPast)
{
    const QString file = Serve(QStringLiteral("Default.xpl"), CPlaylistFile::Encode(Songs()));
    auto loader = std::make_unique<CPlaylistLoader>();
    QSignalSpy loaded(loader.get(), &CPlaylistLoader::loaded);
    FilesLogCapture log;
    QLoggingCategory::setFilterRules(QStringLiteral("sonvira.files.info=true"));
    ASSERT_NO_FATAL_FAILURE(FreezeAndWaitForAHeldCaller([&] { ASSERT_TRUE(loader->Start(file)); }));

    CPlaylistFile::Result result;
    const qint64 took = ElapsedMs([&] { result = loader->Take(); });
    EXPECT_GE(took, CPlaylistLoader::kTakeBound.count() - 50);
    EXPECT_LT(took, CPlaylistLoader::kTakeBound.count() + kSlackMs);
    EXPECT_EQ(result.status, CPlaylistFile::Status::Refused);
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_FALSE(loader->IsPending());
    EXPECT_GE(m_control->Waiting(), 1) << "the read was let go before Take returned";
    ASSERT_EQ(FilesLogCapture::Lines().size(), 1);
    EXPECT_TRUE(FilesLogCapture::Lines().at(0).contains(file));
    EXPECT_TRUE(FilesLogCapture::Lines().at(0).contains(QStringLiteral("not read")));

    if (GetParam() == LoaderEnd::Destroyed)
        loader.reset();
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
    if (!loader)
        return;
    // The same file, read again now, is the whole list; the load given up reports nothing.
    ASSERT_TRUE(loader->Start(file));
    ASSERT_TRUE(loaded.wait(10000));
    result = loader->Take();
    EXPECT_EQ(result.status, CPlaylistFile::Status::Ok);
    EXPECT_EQ(result.paths, Songs());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(loaded.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, StuckLoadTest,
                         ::testing::Values(LoaderEnd::Kept, LoaderEnd::Destroyed),
                         [](const auto& testInfo) {
                             return std::string(testInfo.param == LoaderEnd::Kept ? "Kept"
                                                                                  : "Destroyed");
                         });

// The window's Default.xpl leads to the stuck mount (a link into a network share). Its first
// click, or its exit, waits for the list no longer than the loader's bound; the exit then saves
// the settings but leaves the playlist file alone.
class StuckWindowTest : public StuckPlaylistTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(StuckWindowTest, TheFirstClickAndTheExitReturnAndLeaveTheFileAlone)
{
    const bool clickFirst = GetParam();
    const QByteArray bytes = CPlaylistFile::Encode(Songs());
    const QString served = Serve(QStringLiteral("Default.xpl"), bytes);
    const QString link = ProgramFile(QStringLiteral("Default.xpl"));
    ASSERT_TRUE(QFile::link(served, link));
    loadPlaylistLater = true;
    FilesLogCapture log;
    QLoggingCategory::setFilterRules(QStringLiteral("sonvira.files.info=true"));
    ASSERT_NO_FATAL_FAILURE(FreezeAndWaitForAHeldCaller([&] { Start().show(); }));
    ASSERT_TRUE(dlg->Player().IsPlaylistPending());

    const qint64 bound = CPlaylistLoader::kTakeBound.count() + kSlackMs;
    if (clickFirst) {
        EXPECT_LT(ElapsedMs([&] {
                      QTest::mouseClick(Seam(*dlg).m_listSongs->viewport(), Qt::LeftButton);
                  }),
                  bound);
        EXPECT_FALSE(dlg->Player().IsPlaylistPending());
        EXPECT_TRUE(dlg->Player().Paths().isEmpty());
    }
    EXPECT_LT(ElapsedMs([&] { dlg.reset(); }), bound);
    EXPECT_GE(m_control->Waiting(), 1) << "the read was let go before the exit";
    EXPECT_TRUE(prompts.messages.empty());

    const QStringList lines = FilesLogCapture::Lines();
    EXPECT_TRUE(lines.filter(QStringLiteral("not read")).size() == 1)
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("not saved:")).isEmpty())
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), served);
    EXPECT_TRUE(QFile::exists(ProgramFile(QStringLiteral("lanxiu.ini"))));
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
    EXPECT_EQ(ReadAll(served), bytes);
}

// The tags of the song just opened (the media controls' and the lyrics' texts) are read on the
// window's thread: a mount that stops answering after the open holds it no longer than the bound.
TEST_F(StuckPlaylistTest, TheOpenSongsTagsComeWithinTheirBoundWhenItsMountStopsAnswering)
{
    QFile tone(TestMedia::Tone(QStringLiteral("mp3"), 1.0));
    ASSERT_TRUE(tone.open(QIODevice::ReadOnly));
    const QString song = Serve(QStringLiteral("停住.mp3"), tone.readAll());
    CSonviraDlg& window = Start();
    window.Player().SetPaths({song});
    ASSERT_TRUE(window.Player().OpenSong(song));

    ASSERT_TRUE(m_control->Freeze());
    EXPECT_LT(ElapsedMs([&] { window.Player().CurrentTags(); }),
              CTagReader::kWindowBound.count() + kSlackMs);
    EXPECT_GE(m_control->Waiting(), 1) << "the tags were not read from the mount";
    // The clean-up closes the song and lets the mount go.
}

INSTANTIATE_TEST_SUITE_P(Order, StuckWindowTest, ::testing::Bool(), [](const auto& testInfo) {
    return std::string(testInfo.param ? "ClickThenExit" : "Exit");
});
} // namespace
