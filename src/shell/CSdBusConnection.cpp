#include "shell/CSdBusConnection.h"

#include <systemd/sd-bus.h>

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdint>

void CSdBusConnection::Unref::operator()(sd_bus* bus) const
{
    sd_bus_flush_close_unref(bus);
}

CSdBusConnection::CSdBusConnection(const QString& address, QObject* parent) : QObject(parent)
{
    sd_bus* bus = nullptr;
    int result = 0;
    if (address.isEmpty()) {
        result = sd_bus_open_user(&bus);
    } else {
        result = sd_bus_new(&bus);
        if (result >= 0)
            result = sd_bus_set_address(bus, address.toUtf8().constData());
        if (result >= 0)
            result = sd_bus_set_bus_client(bus, 1);
        if (result >= 0)
            result = sd_bus_start(bus);
    }
    m_bus.reset(bus);
    if (result < 0) {
        m_bus.reset();
        return;
    }
    const int fd = sd_bus_get_fd(bus);
    if (fd < 0) {
        m_bus.reset();
        return;
    }
    m_readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    m_writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &CSdBusConnection::Serve);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &CSdBusConnection::Serve);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, &CSdBusConnection::Serve);
    Rearm();
}

CSdBusConnection::~CSdBusConnection() = default;

bool CSdBusConnection::IsOpen() const
{
    return m_bus != nullptr && sd_bus_is_open(m_bus.get()) > 0;
}

QString CSdBusConnection::UniqueName() const
{
    const char* name = nullptr;
    if (!m_bus || sd_bus_get_unique_name(m_bus.get(), &name) < 0)
        return QString();
    return QString::fromUtf8(name);
}

void CSdBusConnection::Serve()
{
    // A callback that runs a nested event loop (none should) must not process again inside.
    if (!m_bus || m_bServing)
        return;
    m_bServing = true;
    int result = 0;
    while ((result = sd_bus_process(m_bus.get(), nullptr)) > 0) {
    }
    m_bServing = false;
    if (result < 0 || sd_bus_is_open(m_bus.get()) <= 0) {
        Close();
        return;
    }
    Rearm();
}

void CSdBusConnection::Rearm()
{
    // Inside a callback: Serve looks again once the callbacks are done.
    if (!m_bus || m_bServing)
        return;
    const int events = sd_bus_get_events(m_bus.get());
    if (events < 0) {
        Close();
        return;
    }
    m_writable->setEnabled((events & POLLOUT) != 0);
    uint64_t due = 0;
    if (sd_bus_get_timeout(m_bus.get(), &due) <= 0 || due == UINT64_MAX) {
        m_timeout.stop();
        return;
    }
    // An absolute time on the monotonic clock; 0 (or the past) means at once.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t nowUs =
        static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
    const uint64_t waitMs = due > nowUs ? (due - nowUs + 999) / 1000 : 0;
    m_timeout.start(static_cast<int>(std::min<uint64_t>(waitMs, INT32_MAX)));
}

void CSdBusConnection::Close()
{
    // The socket stays readable at its end: served on, it would spin. The notifiers may be the
    // very senders whose signal is being handled, so they go once it is.
    for (std::unique_ptr<QSocketNotifier>* notifier : {&m_readable, &m_writable}) {
        (*notifier)->setEnabled(false);
        notifier->release()->deleteLater();
    }
    m_timeout.stop();
    m_bus.reset();
    emit closed();
}
