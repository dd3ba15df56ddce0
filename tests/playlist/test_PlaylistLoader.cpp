/*
 * Tests reading a playlist on a worker while the test thread goes on. Start begins the read, the
 * loaded signal reports its end, and Take hands over the result once, waiting for the worker if
 * need be. The report reaches the loader through the event loop, so a test that wants it has to
 * let events run.
 */
#include "playlist/CPlaylistLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class PlaylistLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The file is closed on return, so a worker started afterwards finds it complete.
    QString Write(const QStringList& paths)
    {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("Default.xpl"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CPlaylistFile::Encode(paths));
        return path;
    }

    // This runs the event loop while waiting, for up to ten seconds; merely sleeping would keep
    // the posted report from being delivered.
    static bool WaitFor(const QSignalSpy& spy)
    {
        return QTest::qWaitFor([&spy] { return !spy.isEmpty(); }, 10000);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PlaylistLoaderTest, TheReportArrivesAndTheListIsTakenOnce)
{
    const QStringList paths{QStringLiteral("/music/一.mp3"), QStringLiteral("/music/two.wav")};
    CPlaylistLoader loader;
    // The spy is connected before Start, so a report cannot slip past it.
    QSignalSpy loaded(&loader, &CPlaylistLoader::loaded);
    ASSERT_TRUE(loader.Start(Write(paths)));
    // A second Start is refused while the first list is still to be taken, and the result below
    // comes from the first file.
    EXPECT_FALSE(loader.Start(QDir(m_dir.path()).filePath(QStringLiteral("other.xpl"))));
    ASSERT_TRUE(WaitFor(loaded));
    // The report alone does not hand over the list: it stays pending until Take.
    EXPECT_TRUE(loader.IsPending());
    const CPlaylistFile::Result result = loader.Take();
    EXPECT_EQ(result.paths, paths);
    EXPECT_EQ(result.status, CPlaylistFile::Status::Ok);
    EXPECT_FALSE(loader.IsPending());
    EXPECT_TRUE(loader.Take().paths.isEmpty());
}

// Whoever needs the list before the report takes it at once; the report still comes.
TEST_F(PlaylistLoaderTest, TakingBeforeTheReportWaitsForTheWorker)
{
    QStringList paths;
    for (int i = 0; i < 20000; ++i)
        paths << QStringLiteral("/music/%1.mp3").arg(i);
    CPlaylistLoader loader;
    QSignalSpy loaded(&loader, &CPlaylistLoader::loaded);
    ASSERT_TRUE(loader.Start(Write(paths)));
    // No events have run since Start, so Take cannot rely on the report having been delivered.
    EXPECT_EQ(loader.Take().paths, paths);
    EXPECT_FALSE(loader.IsPending());
    ASSERT_TRUE(WaitFor(loaded));
    // The late report must not make a list that was already taken pending again.
    EXPECT_FALSE(loader.IsPending());
}

TEST_F(PlaylistLoaderTest, AMissingFileIsAnEmptyList)
{
    CPlaylistLoader loader;
    // Start succeeds even for an absent file; the result's status tells of it.
    ASSERT_TRUE(loader.Start(QDir(m_dir.path()).filePath(QStringLiteral("none.xpl"))));
    const CPlaylistFile::Result result = loader.Take();
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_EQ(result.status, CPlaylistFile::Status::Missing);
}

// The worker posts its report to the loader; a loader gone before the report is posted must
// neither crash nor leave the report behind for a dead object.
TEST_F(PlaylistLoaderTest, ALoaderDestroyedDuringTheReadEndsCleanly)
{
    QStringList paths;
    for (int i = 0; i < 20000; ++i)
        paths << QStringLiteral("/music/%1.mp3").arg(i);
    const QString file = Write(paths);
    for (int i = 0; i < 5; ++i) {
        auto loader = std::make_unique<CPlaylistLoader>();
        ASSERT_TRUE(loader->Start(file));
        loader.reset();
        // Running events after the loader is destroyed would deliver a report left behind for it.
        QCoreApplication::processEvents();
    }
    CPlaylistLoader last;
    ASSERT_TRUE(last.Start(file));
    EXPECT_EQ(last.Take().paths, paths);
}
