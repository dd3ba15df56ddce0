#pragma once

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

// Makes a file read-only for this process while the scope lasts. Root ignores file modes, so
// a test run as root also acts as an ordinary user for the scope.
class ReadOnlyScope
{
public:
    ReadOnlyScope(const QString& dir, const QString& file) : m_dir(dir), m_file(file)
    {
        ::chmod(QFile::encodeName(m_file).constData(), 0444);
        if (::geteuid() == 0) {
            ::chmod(QFile::encodeName(m_dir).constData(), 0755);
            m_droppedRoot = ::seteuid(kNobody) == 0;
        }
    }
    ~ReadOnlyScope()
    {
        if (m_droppedRoot && ::seteuid(0) != 0)
            return;
        ::chmod(QFile::encodeName(m_file).constData(), 0644);
        ::chmod(QFile::encodeName(m_dir).constData(), 0700);
    }
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    QString m_dir;
    QString m_file;
    bool m_droppedRoot = false;
};
