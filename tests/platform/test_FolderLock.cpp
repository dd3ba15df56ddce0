// Two players in one folder: the second finds it taken while the first runs, and a lock left
// by a player that died does not count.
#include "platform/CFolderLock.h"

#include "support/ChildProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
const QString kHolder = QStringLiteral(SONVIRA_LOCK_HOLDER);
} // namespace

TEST(FolderLockTest, ASecondPlayerFindsTheFolderTakenUntilTheFirstDies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lockFile = QDir(dir.path()).filePath(CFolderLock::FileName());
    {
        ChildProcess first(kHolder, {dir.path()}, true);
        ASSERT_TRUE(first.Started());
        ASSERT_EQ(first.ReadLine(30000), QStringLiteral("held"));

        const CFolderLock second(dir.path());
        EXPECT_TRUE(second.IsBusy());
        EXPECT_FALSE(second.IsHeld());
        ChildProcess third(kHolder, {dir.path()}, true);
        EXPECT_EQ(third.ReadLine(30000), QStringLiteral("busy"));
    } // both are killed and reaped
    ASSERT_TRUE(QFileInfo::exists(lockFile)) << "the dead player's lock is left behind";

    const CFolderLock after(dir.path());
    EXPECT_FALSE(after.IsBusy());
    EXPECT_TRUE(after.IsHeld()) << "a stale lock does not block";
}

TEST(FolderLockTest, AFolderThatCannotBeWrittenIsNotBusy)
{
    // Nothing can be saved there anyway; the window is told so elsewhere.
    const CFolderLock lock(QStringLiteral("/proc"));
    EXPECT_FALSE(lock.IsBusy());
    EXPECT_FALSE(lock.IsHeld());
}
