#include "playlist/CFolderScanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <chrono>
#include <thread>

namespace
{

// Waits, without taking any of the owner thread's events, until the worker has `count`
// batches posted that the owner thread has not taken.
bool WaitForBatchesWaiting(const CFolderScanner& scanner, int count)
{
    const QDeadlineTimer deadline(20000);
    while (scanner.BatchesWaiting() < count) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// folders x files empty files named NNN.mp3 under a temporary root.
class Tree
{
public:
    Tree(int folders, int files)
    {
        for (int d = 0; d < folders; ++d) {
            const QString folder = QStringLiteral("%1/f%2").arg(m_dir.path()).arg(d);
            QDir().mkpath(folder);
            for (int f = 0; f < files; ++f) {
                QFile file(QStringLiteral("%1/%2.mp3").arg(folder).arg(f));
                file.open(QIODevice::WriteOnly);
            }
        }
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

struct Collected
{
    explicit Collected(CFolderScanner& scanner)
    {
        QObject::connect(
            &scanner, &CFolderScanner::eventsFound, &scanner, [this](const ScanBatch& events) {
                onOwnerThread = onOwnerThread && QThread::currentThread() == qApp->thread();
                ++batches;
                ASSERT_EQ(events.paths.size(), events.size());
                for (qsizetype i = 0; i < events.size(); ++i)
                    all.push_back({events.kinds.at(i), events.paths.at(i)});
            });
    }
    QStringList Lines() const
    {
        QStringList lines;
        for (const ScanEvent& e : all)
            lines << QString::number(static_cast<int>(e.kind)) + QLatin1Char(' ') + e.path;
        return lines;
    }
    std::vector<ScanEvent> all;
    int batches = 0;
    bool onOwnerThread = true;
};

TEST(FolderScanner, DeliversTheWalkInOrderOnTheOwnerThread)
{
    // More steps than one batch holds.
    Tree tree(30, 150);
    CFolderScanner scanner;
    Collected got(scanner);
    QSignalSpy finished(&scanner, &CFolderScanner::finished);
    ASSERT_TRUE(scanner.Start(tree.Path(), CPathList(), CPathIndex()));
    EXPECT_TRUE(scanner.IsRunning());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_FALSE(scanner.IsRunning());
    EXPECT_TRUE(got.onOwnerThread);

    std::atomic<bool> stop{false};
    CFolderWalker walker(CPathList(), CPathIndex(), stop);
    QStringList expected;
    walker.Walk(tree.Path(), [&](ScanEvent&& e) {
        expected << QString::number(static_cast<int>(e.kind)) + QLatin1Char(' ') + e.path;
    });
    EXPECT_EQ(got.Lines(), expected);
    EXPECT_EQ(expected.size(), 30 * 150 + 2 * 31);
    EXPECT_GT(got.batches, 1);
}

TEST(FolderScanner, SecondStartWhileRunningIsRefused)
{
    Tree tree(30, 50);
    CFolderScanner scanner;
    QSignalSpy finished(&scanner, &CFolderScanner::finished);
    ASSERT_TRUE(scanner.Start(tree.Path(), CPathList(), CPathIndex()));
    EXPECT_FALSE(scanner.Start(tree.Path(), CPathList(), CPathIndex()));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.size(), 1);
    // Once finished, a new scan may start.
    EXPECT_TRUE(scanner.Start(tree.Path(), CPathList(), CPathIndex()));
    ASSERT_TRUE(finished.wait(20000));
}

TEST(FolderScanner, NothingIsDeliveredAfterAStopRequest)
{
    // Large enough that the walk is still going when the first batch arrives.
    Tree tree(200, 50);
    const size_t allEvents = 200 * 50 + 2 * 201;
    CFolderScanner scanner;
    Collected got(scanner);
    QSignalSpy finished(&scanner, &CFolderScanner::finished);
    ASSERT_TRUE(scanner.Start(tree.Path(), CPathList(), CPathIndex()));
    // Let the worker fill its queue, take one batch, then stop.
    while (got.batches == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    scanner.RequestStop();
    EXPECT_FALSE(scanner.IsRunning());
    const size_t atStop = got.all.size();
    // Once the worker has ended, whatever it posted is in the queue, and is dropped.
    scanner.Stop();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(got.all.size(), atStop);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_LT(atStop, allEvents);

    // The stopped scan makes way for a new one, which runs to its end.
    Collected again(scanner);
    ASSERT_TRUE(scanner.Start(tree.Path(), CPathList(), CPathIndex()));
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(again.all.size(), allEvents);
}

// The UI thread must never find a long backlog of batches waiting for it: the worker waits
// while two are undelivered, so one pass over the event queue takes at most two.
TEST(FolderScanner, AtMostTwoBatchesWaitForTheOwnerThread)
{
    Tree tree(10, 600);
    CFolderScanner scanner;
    Collected got(scanner);
    ASSERT_TRUE(scanner.Start(tree.Path(), CPathList(), CPathIndex()));
    // The worker now waits for the owner thread, or has posted everything.
    ASSERT_TRUE(WaitForBatchesWaiting(scanner, 2));
    QCoreApplication::sendPostedEvents(&scanner);
    EXPECT_EQ(got.batches, 2);
    scanner.Stop();
}

TEST(FolderScanner, DestroyedWhileRunningJoinsItsWorker)
{
    Tree tree(40, 50);
    auto scanner = std::make_unique<CFolderScanner>();
    int delivered = 0;
    QObject::connect(scanner.get(), &CFolderScanner::eventsFound, [&] { ++delivered; });
    ASSERT_TRUE(scanner->Start(tree.Path(), CPathList(), CPathIndex()));
    // Once the worker has posted a batch the destructor must wake it where it waits for the
    // owner thread (a missed wake-up hangs here) and drop what it had posted.
    ASSERT_TRUE(WaitForBatchesWaiting(*scanner, 1));
    scanner.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

} // namespace
