#pragma once

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

// Takes the write permission off a file or a folder, target, for the scope; dir, the folder
// holding it, is opened to everyone meanwhile. Root ignores permissions, so a test run as root
// acts as an ordinary user (nobody) for the scope.
class ReadOnlyScope
{
public:
    ReadOnlyScope(const QString& dir, const QString& target)
        : m_dir(QFile::encodeName(dir)), m_target(QFile::encodeName(target))
    {
        struct stat st = {};
        m_isFolder = ::stat(m_target.constData(), &st) == 0 && S_ISDIR(st.st_mode);
        ::chmod(m_dir.constData(), 0755);
        ::chmod(m_target.constData(), m_isFolder ? 0555 : 0444);
        if (::geteuid() == 0)
            m_droppedRoot = ::seteuid(kNobody) == 0;
    }
    ~ReadOnlyScope()
    {
        if (m_droppedRoot && ::seteuid(0) != 0)
            return;
        ::chmod(m_target.constData(), m_isFolder ? 0755 : 0644);
        ::chmod(m_dir.constData(), 0700);
    }
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    QByteArray m_dir;
    QByteArray m_target;
    bool m_isFolder = false;
    bool m_droppedRoot = false;
};
