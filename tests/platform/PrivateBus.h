#pragma once

#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A dbus-daemon of the test's own, so nothing reaches the user's session bus. Each Connect
// opens another client of it, as another program would be. Its socket lives in a temporary
// folder of its own: the daemon ends without removing it.
class PrivateBus
{
public:
    PrivateBus()
    {
        if (!m_socketDir.isValid())
            return;
        m_daemon = std::make_unique<ChildProcess>(
            QStringLiteral("dbus-daemon"),
            QStringList{QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:dir=") + m_socketDir.path()},
            true);
        m_address = m_daemon->ReadLine(10000).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.reset();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString Address() const { return m_address; }

    QDBusConnection Connect()
    {
        const QString name = QStringLiteral("private-bus-%1").arg(m_names.size());
        m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }

    // Sends a call and keeps the event loop going until its answer is in, since the service
    // may live in this very thread.
    static QDBusMessage Call(const QDBusConnection& client, const QDBusMessage& call)
    {
        QDBusPendingCall pending = client.asyncCall(call, 5000);
        const QDeadlineTimer deadline(6000);
        while (!pending.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return pending.reply();
    }

private:
    QTemporaryDir m_socketDir;
    std::unique_ptr<ChildProcess> m_daemon;
    QString m_address;
    QStringList m_names;
};
