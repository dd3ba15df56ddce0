#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <vector>

// Reads a part of an open file (from `start` to its end) with a position of its own, by pread,
// so several readers can share one descriptor without moving each other, and the decoder
// libraries that read through it never own, move or close the descriptor. Shaped for the
// read/seek callbacks of libmpg123 and libsndfile. Small reads (libmpg123 asks for one frame
// header at a time) are served from a buffer, which makes a pass over a whole MP3 several times
// cheaper.
class CFileReader
{
public:
    // The file open as `fd` from byte `start` to its current end; null when it cannot be
    // measured or `start` is not inside it.
    static std::unique_ptr<CFileReader> From(int fd, std::int64_t start);
    CFileReader(int fd, std::int64_t start, std::int64_t size)
        : m_fd(fd), m_start(start), m_size(size)
    {
    }

    // Once `cancel` turns true every Read fails: a long pass over the file stops early.
    void SetCancel(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    // Like read(2): bytes read, 0 at the end, -1 with errno set.
    ssize_t Read(void* buffer, size_t bytes);
    // Like lseek(2), within the part: the new position, or -1 with errno set.
    std::int64_t Seek(std::int64_t offset, int whence);
    std::int64_t Position() const { return m_position; }
    std::int64_t Size() const { return m_size; }
    int Descriptor() const { return m_fd; }
    std::int64_t Start() const { return m_start; }

private:
    int m_fd;
    std::int64_t m_start;
    std::int64_t m_size;
    std::int64_t m_position = 0;
    const std::atomic<bool>* m_cancel = nullptr;
    // Bytes of the part from m_bufferedAt on.
    std::vector<unsigned char> m_buffer;
    std::int64_t m_bufferedAt = 0;
};
