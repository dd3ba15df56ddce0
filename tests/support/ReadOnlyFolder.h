#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// Takes the write permission off a folder for the scope. Root ignores permissions, so a test
// run as root acts as an ordinary user (nobody) meanwhile; root, the folder holding dir, is
// opened to that user.
class ReadOnlyFolder
{
public:
    ReadOnlyFolder(const QString& root, const QString& dir) : m_root(root), m_dir(dir)
    {
        ::chmod(QFile::encodeName(m_root).constData(), 0755);
        ::chmod(QFile::encodeName(m_dir).constData(), 0555);
        if (::geteuid() == 0)
            m_droppedRoot = ::seteuid(kNobody) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_droppedRoot && ::seteuid(0) != 0)
            return;
        ::chmod(QFile::encodeName(m_dir).constData(), 0755);
        ::chmod(QFile::encodeName(m_root).constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    QString m_root;
    QString m_dir;
    bool m_droppedRoot = false;
};
