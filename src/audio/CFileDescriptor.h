/*
 * Gives a descriptor a single owner that can be moved but not copied, with -1 standing for none.
 */
#pragma once

#include <unistd.h>

#include <utility>

// Owns one open file descriptor and closes it once.
class CFileDescriptor
{
public:
    CFileDescriptor() = default;
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor() { Reset(); }
    // The source is left at -1, so its destructor closes nothing.
    CFileDescriptor(CFileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CFileDescriptor& operator=(CFileDescriptor&& other) noexcept
    {
        // Without this test a self-move would close the descriptor being kept.
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    void Reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Makes a repeated Reset, such as the destructor's, do nothing.
        m_fd = -1;
    }

private:
    int m_fd = -1;
};
