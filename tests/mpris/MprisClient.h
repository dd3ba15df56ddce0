#pragma once

#include "mpris/CMprisService.h"
#include "platform/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QObject>
#include <QVariantMap>

// What an MPRIS client such as a sound applet does: calls, reads and sets properties, and
// listens to what the player announces.
class MprisClient : public QObject
{
    Q_OBJECT

public:
    static inline const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
    static inline const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

    explicit MprisClient(const QDBusConnection& bus) : m_bus(bus)
    {
        m_bus.connect(QString(), CMprisService::kObjectPath,
                      QStringLiteral("org.freedesktop.DBus.Properties"),
                      QStringLiteral("PropertiesChanged"), this,
                      SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
        m_bus.connect(QString(), CMprisService::kObjectPath, kPlayer, QStringLiteral("Seeked"),
                      this, SLOT(OnSeeked(qlonglong)));
    }

    // A method of the Player interface (or of iface); the answer.
    QDBusMessage Call(const QString& method, const QVariantList& arguments = {},
                      const QString& iface = kPlayer)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            CMprisService::kServiceName, CMprisService::kObjectPath, iface, method);
        call.setArguments(arguments);
        return PrivateBus::Call(m_bus, call);
    }

    QVariant Get(const QString& name, const QString& iface = kPlayer)
    {
        const QDBusMessage reply = Call(QStringLiteral("Get"), {iface, name},
                                        QStringLiteral("org.freedesktop.DBus.Properties"));
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    bool Set(const QString& name, const QVariant& value, const QString& iface = kPlayer)
    {
        const QDBusMessage reply =
            Call(QStringLiteral("Set"), {iface, name, QVariant::fromValue(QDBusVariant(value))},
                 QStringLiteral("org.freedesktop.DBus.Properties"));
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    QVariantMap Metadata() { return AsMap(Get(QStringLiteral("Metadata"))); }

    // A dictionary as it comes off the bus.
    static QVariantMap AsMap(const QVariant& value)
    {
        if (value.canConvert<QDBusArgument>())
            return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        return value.toMap();
    }

    // Every PropertiesChanged of the Player interface, in order.
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

public slots:
    void OnPropertiesChanged(const QString& iface, const QVariantMap& changed, const QStringList&)
    {
        if (iface == kPlayer)
            changes.append(changed);
    }
    void OnSeeked(qlonglong position) { seeks.append(position); }

private:
    QDBusConnection m_bus;
};
