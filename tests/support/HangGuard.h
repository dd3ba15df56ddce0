#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// Keeps a test that would hang on a FIFO or a device from hanging the suite. While it lives a
// thread waits; when the scope has not ended after `patience`, it counts as a hang (Fired()),
// and the thread opens each of the named FIFOs for writing and closes it again, over and over,
// which hands a reader blocked in its open or read the end of the file. Should the code be
// stuck elsewhere (reading a device without end), the test process is ended after `limit`.
class HangGuard
{
public:
    explicit HangGuard(const QStringList& fifos,
                       std::chrono::milliseconds patience = std::chrono::seconds(10),
                       std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        for (const QString& fifo : fifos)
            m_fifos.append(QFile::encodeName(fifo));
        m_thread = std::thread([this, patience, limit] { Watch(patience, limit); });
    }
    ~HangGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    bool Fired() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_fired;
    }

private:
    void Watch(std::chrono::milliseconds patience, std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, patience, [this] { return m_done; }))
            return;
        m_fired = true;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; })) {
            for (const QByteArray& fifo : m_fifos) {
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            if (std::chrono::steady_clock::now() > end) {
                std::fputs("HangGuard: the test is still stuck; ending it\n", stderr);
                std::_Exit(1);
            }
        }
    }

    QList<QByteArray> m_fifos;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};
