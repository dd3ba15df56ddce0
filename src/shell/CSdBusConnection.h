#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <memory>

struct sd_bus;

// A connection to the session bus (or the bus at a given address) served by the event loop of
// the thread that made it. What it sends is written to the socket from that thread at once:
// Qt's own connections hand every message to a thread of their own, which then has to wake.
class CSdBusConnection : public QObject
{
    Q_OBJECT

public:
    explicit CSdBusConnection(const QString& address = QString(), QObject* parent = nullptr);
    ~CSdBusConnection() override;
    CSdBusConnection(const CSdBusConnection&) = delete;
    CSdBusConnection& operator=(const CSdBusConnection&) = delete;

    // False when the bus could not be reached, or has gone since.
    bool IsOpen() const;
    sd_bus* Bus() const { return m_bus.get(); }
    // The connection's own name on the bus (waits for the bus's greeting); empty when closed.
    QString UniqueName() const;
    // To be called after sending outside a callback: what the socket did not take at once, and
    // the timeouts of calls awaiting an answer, are left to the event loop.
    void Rearm();

signals:
    void closed();

private:
    void Serve();
    void Close();

    struct Unref
    {
        void operator()(sd_bus* bus) const;
    };
    std::unique_ptr<sd_bus, Unref> m_bus;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QTimer m_timeout;
    bool m_bServing = false;
};
