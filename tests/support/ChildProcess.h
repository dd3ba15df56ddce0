#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program the tests start (ffmpeg, dbus-daemon), through posix_spawn. QProcess starts its
// child sharing the parent's memory and runs code there that ThreadSanitizer follows as if it
// were the parent's, after which it misses the starting thread's locks and reports races that
// are not there.
class ChildProcess
{
public:
    // Starts program (looked up in PATH); with captureOutput its standard output is kept for
    // ReadLine.
    ChildProcess(const QString& program, const QStringList& arguments, bool captureOutput = false);
    // Ends the program if it still runs (SIGTERM, up to 5 s, then SIGKILL) and waits for it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // One line of the captured output without its end, or an empty string after timeoutMs.
    QString ReadLine(int timeoutMs);
    // Waits for the program to end; true when it exited with status 0.
    bool Finish();

    // Runs a program to its end; true when it exited with status 0.
    static bool Run(const QString& program, const QStringList& arguments);

private:
    bool WaitFor(int timeoutMs);

    pid_t m_pid = -1;
    int m_output = -1;
    int m_status = -1;
    QByteArray m_buffer;
};
