#pragma once

#include "platform/COffThreadRunner.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class IOpenCheck;

// One player per session: the first start owns a name on the session bus; a later start hands
// its files to that one over the bus and ends. Without a session bus every start runs alone.
// The first takes only the files and folders check accepts, looked at away from its thread.
class CSingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.sonvira.Instance")

public:
    static inline const QString kServiceName = QStringLiteral("org.sonvira.Instance");
    static inline const QString kObjectPath = QStringLiteral("/org/sonvira/Instance");
    static inline const QString kInterface = QStringLiteral("org.sonvira.Instance");

    enum class Role {
        Alone,  // no session bus, or the bus refused the name: run without one
        First,  // this start owns the name and takes later starts' files
        Second, // another start owns the name: hand the files over and end
    };
    using Receiver = std::function<void(const QStringList& paths)>;

    CSingleInstance(const QDBusConnection& bus, std::shared_ptr<const IOpenCheck> check,
                    const QString& serviceName = kServiceName, QObject* parent = nullptr);
    ~CSingleInstance() override;

    Role Claim();
    // Second: gives paths (absolute) to the running player, which comes to the front. False
    // when it did not take them all (it still opens those it took).
    bool HandOver(const QStringList& paths) const;
    // First: where handed-over paths go, each start's in one call, after the caller that
    // brought them has its answer. Those that came earlier follow at once.
    void SetReceiver(Receiver receiver);

public slots:
    // Called over the bus by a later start, with the paths as file URLs. Answered once they have
    // been looked at: an error names those refused.
    Q_SCRIPTABLE void Open(const QStringList& urls, const QDBusMessage& call);

private:
    void Deliver();

    QDBusConnection m_bus;
    // Shared with checks that may outlive this object, stuck on a dead mount.
    std::shared_ptr<const IOpenCheck> m_check;
    COffThreadRunner m_runner;
    QString m_serviceName;
    bool m_owner = false;
    Receiver m_receiver;
    QList<QStringList> m_pending;
};
