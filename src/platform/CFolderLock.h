#pragma once

#include <QLockFile>
#include <QString>

// Claims the folder a player saves its files into, so that two players started without a
// session bus (which would have handed the second one's files to the first) do not write over
// each other's playlist and settings. The claim is a lock file in the folder, held while the
// object lives. A lock left by a player that died no longer counts: the process the lock file
// names is gone (or is another program now).
class CFolderLock
{
public:
    explicit CFolderLock(const QString& dir);
    ~CFolderLock() = default;
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    // Another running player holds the folder; this one must not save into it. False too when
    // no lock file can be made there (nothing can be saved there either).
    bool IsBusy() const { return m_busy; }
    bool IsHeld() const { return m_lock.isLocked(); }

    static QString FileName() { return QStringLiteral(".sonvira.lock"); }

private:
    QLockFile m_lock;
    bool m_busy = false;
};
