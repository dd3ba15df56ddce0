#include "lyrics/LyricsFiles.h"

#include "base/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QByteArray> LyricsFiles::ReadAtMost(const QString& path, qint64 maxBytes)
{
    const QByteArray native = FileName::Encode(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    std::optional<QByteArray> result;
    // A FIFO or device would block or never end; a file larger than allowed is not read at all.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(info.st_size));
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
        if (!failed && bytes.size() <= maxBytes)
            result = std::move(bytes);
    }
    ::close(fd);
    return result;
}
