#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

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
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:dir=") + m_socketDir.path()});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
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
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
