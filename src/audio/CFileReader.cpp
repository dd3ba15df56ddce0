/*
 * Reads part of a file with pread, through a 64 KiB buffer for small requests and straight into
 * the caller's memory for large ones. m_position and m_bufferedAt both count from m_start, not
 * from the start of the file. Seek only moves m_position; the next Read finds out whether the
 * buffer still covers it.
 */
#include "audio/CFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<CFileReader> CFileReader::From(int fd, std::int64_t start)
{
    struct stat info
    {
    };
    // A start equal to the size is refused too, so the part has at least one byte: size 1000 and
    // start 200 give 800.
    if (::fstat(fd, &info) != 0 || start < 0 || start >= info.st_size)
        return nullptr;
    return std::make_unique<CFileReader>(fd, start, info.st_size - start);
}

namespace
{
constexpr size_t kBufferBytes = 64 * 1024;

ssize_t ReadAt(int fd, void* buffer, size_t bytes, std::int64_t offset)
{
    ssize_t got;
    // A signal can interrupt the call before any data arrives; that is no failure, so it is
    // repeated.
    do
        got = ::pread(fd, buffer, bytes, offset);
    while (got < 0 && errno == EINTR);
    return got;
}
} // namespace

ssize_t CFileReader::Read(void* buffer, size_t bytes)
{
    if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
        errno = ECANCELED;
        return -1;
    }
    // Fills the whole request unless the file ends: libsndfile takes a short read for the end.
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < bytes) {
        const std::int64_t buffered = m_bufferedAt + static_cast<std::int64_t>(m_buffer.size());
        // With 65536 bytes buffered from 0 and m_position at 65000, a request for 1000 copies 536
        // here, then refills at 65536 and copies the other 464 on the next round.
        if (m_position >= m_bufferedAt && m_position < buffered) {
            const size_t take = std::min(bytes - done, static_cast<size_t>(buffered - m_position));
            std::memcpy(out + done, m_buffer.data() + (m_position - m_bufferedAt), take);
            done += take;
            m_position += static_cast<std::int64_t>(take);
            continue;
        }
        const size_t left = bytes - done;
        const bool direct = left >= kBufferBytes;
        if (!direct)
            m_buffer.resize(kBufferBytes);
        const ssize_t got = ReadAt(m_fd, direct ? out + done : m_buffer.data(),
                                   direct ? left : kBufferBytes, m_start + m_position);
        if (!direct) {
            // Cut to what really arrived; after an error or at the end the buffer is empty, so old
            // bytes cannot be served.
            m_buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
            m_bufferedAt = m_position;
        }
        // An error is reported only if nothing was read yet; otherwise the bytes so far are
        // returned.
        if (got < 0 && done == 0)
            return -1;
        if (got <= 0)
            break;
        if (direct) {
            done += static_cast<size_t>(got);
            m_position += got;
        }
    }
    return static_cast<ssize_t>(done);
}

std::int64_t CFileReader::Seek(std::int64_t offset, int whence)
{
    std::int64_t to = offset;
    if (whence == SEEK_CUR)
        to += m_position;
    else if (whence == SEEK_END)
        to += m_size;
    else if (whence != SEEK_SET)
        to = -1;
    // An unknown whence also ends up here. A position past the end is accepted, as with lseek(2),
    // and m_position stays unchanged on failure.
    if (to < 0) {
        errno = EINVAL;
        return -1;
    }
    m_position = to;
    return to;
}
