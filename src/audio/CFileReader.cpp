#include "audio/CFileReader.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::unique_ptr<CFileReader> CFileReader::From(int fd, std::int64_t start)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || start < 0 || start >= info.st_size)
        return nullptr;
    return std::make_unique<CFileReader>(fd, start, info.st_size - start);
}

ssize_t CFileReader::Read(void* buffer, size_t bytes)
{
    if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
        errno = ECANCELED;
        return -1;
    }
    ssize_t got;
    do
        got = ::pread(m_fd, buffer, bytes, m_start + m_position);
    while (got < 0 && errno == EINTR);
    if (got > 0)
        m_position += got;
    return got;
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
    if (to < 0) {
        errno = EINVAL;
        return -1;
    }
    m_position = to;
    return to;
}
