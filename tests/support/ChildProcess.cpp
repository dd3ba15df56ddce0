/*
 * Starts a program with posix_spawnp, reads its standard output through a pipe if asked, and reaps
 * it. The constructor stores the pid and the pipe's read end; ReadLine splits the incoming bytes
 * into lines, and WaitFor polls for the end and stores the status that Finish and the destructor
 * consult. A negative m_status means the child has not been reaped yet.
 */
#include "ChildProcess.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments, bool captureOutput)
{
    std::vector<QByteArray> bytes{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    // These pointers refer to the storage of the arrays in bytes, so bytes must stay unchanged and
    // alive until the spawn call returns.
    std::vector<char*> argv;
    for (QByteArray& item : bytes)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_CLOEXEC closes both original pipe ends in the child, while the copy made on standard
    // output lacks the flag and stays open.
    if (captureOutput && pipe2(pipeEnds, O_CLOEXEC) == 0)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv.front(), &actions, nullptr, argv.data(), environ) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read could not report end of file after the child
    // exits.
    if (pipeEnds[1] >= 0)
        close(pipeEnds[1]);
    m_output = pipeEnds[0];
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && m_status < 0) {
        kill(m_pid, SIGTERM);
        if (!WaitFor(5000)) {
            kill(m_pid, SIGKILL);
            WaitFor(-1);
        }
    }
    if (m_output >= 0)
        close(m_output);
}

bool ChildProcess::WaitFor(int timeoutMs)
{
    const QDeadlineTimer deadline =
        timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid || (done < 0 && errno != EINTR)) {
            // A failure such as ECHILD also ends the wait; the stored 1 does not count as a normal
            // exit, so Finish returns false.
            m_status = done == m_pid ? status : 1;
            return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

QString ChildProcess::ReadLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_output >= 0) {
        // One read may bring several lines: from "a\nb\n" this call returns "a" and the next finds
        // "b" without touching the pipe.
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            return QString::fromLocal8Bit(line);
        }
        pollfd ready{m_output, POLLIN, 0};
        const int left = static_cast<int>(deadline.remainingTime());
        if (left <= 0 || poll(&ready, 1, left) <= 0)
            break;
        char chunk[256];
        const ssize_t got = read(m_output, chunk, sizeof chunk);
        if (got <= 0)
            break;
        m_buffer.append(chunk, got);
    }
    return QString();
}

bool ChildProcess::Finish()
{
    if (m_pid <= 0)
        return false;
    if (m_status < 0)
        WaitFor(-1);
    return WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
}

bool ChildProcess::Run(const QString& program, const QStringList& arguments)
{
    ChildProcess child(program, arguments);
    return child.Finish();
}
