#include "platform/CFolderLock.h"

#include <QDir>

CFolderLock::CFolderLock(const QString& dir) : m_lock(QDir(dir).filePath(FileName()))
{
    // A player holds its folder for days: the lock's age says nothing, only whether the
    // process it names still runs.
    m_lock.setStaleLockTime(0);
    // No waiting: the other player will not let go soon.
    if (!m_lock.tryLock(0))
        m_busy = m_lock.error() == QLockFile::LockFailedError;
}
