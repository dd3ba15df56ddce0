#include "platform/CTerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <type_traits>
#include <unistd.h>

namespace
{
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler may touch little else than a descriptor.
volatile sig_atomic_t g_writeEnd = -1;

void OnSignal(int signalNumber)
{
    const int saved = errno;
    // Whatever comes next takes its default course: a second request ends the program.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    for (const int number : kSignals)
        sigaction(number, &fallback, nullptr);
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(g_writeEnd, &byte, 1);
    errno = saved;
}
} // namespace

CTerminationSignals::CTerminationSignals(QObject* parent) : QObject(parent)
{
    Q_ASSERT(g_writeEnd < 0);
    int ends[2] = {-1, -1};
    // Non-blocking, so a burst of signals can never stall the handler on a full pipe.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = ends[0];
    g_writeEnd = ends[1];
    auto* notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CTerminationSignals::OnReadable);

    static_assert(std::size(kSignals) == std::extent_v<decltype(m_previous)>);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &m_previous[i]);
}

CTerminationSignals::~CTerminationSignals()
{
    if (m_readEnd < 0)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
    const int writeEnd = g_writeEnd;
    g_writeEnd = -1;
    close(writeEnd);
    close(m_readEnd);
}

void CTerminationSignals::OnReadable()
{
    unsigned char bytes[16];
    if (read(m_readEnd, bytes, sizeof bytes) > 0)
        emit requested(bytes[0]);
}
