/*
 * Reads a whole file into memory under a size limit, and tells what kind of thing a path names.
 * Both entry points encode the path first and sort a failed call's errno through one helper. Read
 * opens before it judges, so the checks and the bytes concern the same file.
 */
#include "base/RegularFile.h"

#include "base/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// ENOTDIR counts as missing too: when a is a plain file, a/b names nothing.
bool IsMissing(int error)
{
    return error == ENOENT || error == ENOTDIR;
}
} // namespace

RegularFile::Contents RegularFile::Read(const QString& path, qint64 maxBytes)
{
    const QByteArray native = FileName::Encode(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {IsMissing(errno) ? Status::Missing : Status::Failed, {}};
    struct stat info
    {
    };
    Contents result{Status::Failed, {}};
    if (::fstat(fd, &info) != 0) {
        result.status = Status::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = Status::NotRegular;
    } else if (info.st_size > maxBytes) {
        // Not read at all.
        result.status = Status::TooLarge;
    } else {
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(info.st_size));
        // The loop may pass the limit by up to one chunk, which is how growth shows: with maxBytes
        // 10, a file now 11 bytes long ends as TooLarge.
        char chunk[65536];
        bool failed = false;
        // Read to the end, not to the size seen: the file may grow meanwhile.
        while (bytes.size() <= maxBytes) {
            const ssize_t n = ::read(fd, chunk, sizeof(chunk));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failed = true;
            if (n <= 0)
                break;
            bytes.append(chunk, n);
        }
        // An error partway discards what was read, so bytes is filled only with Status::Read.
        if (failed)
            result.status = Status::Failed;
        else if (bytes.size() > maxBytes)
            result.status = Status::TooLarge;
        else
            result = {Status::Read, std::move(bytes)};
    }
    ::close(fd);
    return result;
}

RegularFile::Kind RegularFile::KindOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(FileName::Encode(path).constData(), &info) != 0)
        return IsMissing(errno) ? Kind::Missing : Kind::Other;
    return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}
