#pragma once

// The control file of the stalling mount (stall_fs, mounted by stuck_file.sh), and a watchdog
// that lets its held reads go should a test wait for them.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Holds and lets go the mount's reads and listings, tells how they stand.
class StallControl
{
public:
    explicit StallControl(const QString& mount) : m_path(QDir(mount).filePath("control")) {}
    bool Freeze() const { return Send("freeze\n"); }
    bool Thaw() const { return Send("thaw\n"); }
    // Reads and listings held now; -1 when the control file cannot be read.
    int Waiting() const { return Field("waiting"); }
    // Handles of served files and of the folder not yet released.
    int Open() const { return Field("open"); }
    // Reads that reached the end of a file.
    int Ends() const { return Field("ends"); }

private:
    bool Send(const QByteArray& command) const
    {
        QFile file(m_path);
        return file.open(QIODevice::WriteOnly) && file.write(command) == command.size();
    }
    int Field(const char* name) const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QString state = QString::fromLatin1(file.readAll());
        const auto match =
            QRegularExpression(QStringLiteral("%1=(\\d+)").arg(QLatin1String(name))).match(state);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    QString m_path;
};

// The stalling mount and the folder behind it, as stuck_file.sh hands them to a test; false when
// the test was not run through that script (the test then skips with kNotThroughStallScript).
inline bool StallMountFromEnvironment(QString* mount, QString* backing)
{
    *mount = qEnvironmentVariable("SONVIRA_STALL_DIR");
    *backing = qEnvironmentVariable("SONVIRA_STALL_BACKING");
    return !mount->isEmpty() && !backing->isEmpty();
}
inline constexpr const char* kNotThroughStallScript =
    "run through stuck_file.sh, which mounts the stalling file system";

// Lets the reads go after `patience` unless destroyed first. Before a fix, a call waits for the
// reads; this lets them go after a while, so such a call returns late (and fails) instead of
// hanging the test.
class StallWatchdog
{
public:
    explicit StallWatchdog(const StallControl& control,
                           std::chrono::milliseconds patience = std::chrono::seconds(15))
        : m_thread([this, &control, patience] {
              std::unique_lock lock(m_mutex);
              if (!m_changed.wait_for(lock, patience, [this] { return m_stop; }))
                  control.Thaw();
          })
    {
    }
    ~StallWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    StallWatchdog(const StallWatchdog&) = delete;
    StallWatchdog& operator=(const StallWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    std::thread m_thread;
};
