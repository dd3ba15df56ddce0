#include "platform/CMprisService.h"

#include "platform/CMprisPlayerAdaptor.h"
#include "platform/CMprisRootAdaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace
{
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

// The Player properties that change with the player's state; the others are fixed. Position is
// left out on purpose: clients work it out from Seeked and the playback status.
const char* const kWatched[] = {
    "PlaybackStatus", "LoopStatus", "Shuffle", "Metadata", "Volume", "CanSeek",
};
} // namespace

CMprisService::CMprisService(IMediaPlayer& player, QObject* parent)
    : QObject(parent), m_player(new CMprisPlayerAdaptor(this, player)), m_bus(QString())
{
    new CMprisRootAdaptor(this, player);
}

CMprisService::~CMprisService()
{
    if (m_registered) {
        m_bus.unregisterObject(kObjectPath);
        m_bus.unregisterService(kServiceName);
    }
}

bool CMprisService::Register(const QDBusConnection& bus)
{
    if (m_registered || !bus.isConnected())
        return false;
    m_bus = bus;
    // The object is in place before the name appears, so a client that sees the name finds it.
    if (!m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    if (!m_bus.registerService(kServiceName)) {
        m_bus.unregisterObject(kObjectPath);
        return false;
    }
    m_registered = true;
    m_told = Snapshot();
    return true;
}

QVariantMap CMprisService::Snapshot() const
{
    QVariantMap values;
    for (const char* name : kWatched)
        values.insert(QString::fromLatin1(name), m_player->property(name));
    return values;
}

void CMprisService::Refresh()
{
    if (!m_registered)
        return;
    const QVariantMap now = Snapshot();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_told.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    m_told = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    m_bus.send(signal);
}

void CMprisService::NotifySeeked()
{
    if (m_registered)
        emit m_player->Seeked(m_player->GetPosition());
}
