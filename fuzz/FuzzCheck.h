#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// A broken property is a finding like a crash: print it and abort so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace Fuzz
{
inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of this process's own for the files a target writes; in memory when possible, so
// the file system does not slow the fuzzer down. Parallel fuzzing jobs are separate processes.
inline QString WorkDir()
{
    struct Folder
    {
        Folder()
        {
            const bool shm = QDir(QStringLiteral("/dev/shm")).exists();
            const QString base = shm ? QStringLiteral("/dev/shm") : QDir::tempPath();
            path = QStringLiteral("%1/sonvira-fuzz-%2").arg(base).arg(::getpid());
            QDir().mkpath(path);
        }
        ~Folder() { QDir(path).removeRecursively(); }
        QString path;
    };
    static const Folder folder;
    return folder.path;
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
} // namespace Fuzz
