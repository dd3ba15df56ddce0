#pragma once

#include <QString>

// Why a file could not be read or written, and the sentence the user is shown for it.
class CFileError
{
public:
    enum class Cause {
        None,
        NotFound,
        BadPath,
        TooManyOpen,
        AccessDenied,
        BadSeek,
        HardIo,
        DiskFull,
        EndOfFile,
        Generic,
    };

    static Cause FromErrno(int error);
    // The framework's standard words for the cause, naming the file.
    static QString Message(Cause cause, const QString& path);
};
