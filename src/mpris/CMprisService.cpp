#include "mpris/CMprisService.h"

#include "mpris/CMprisPlayerAdaptor.h"
#include "mpris/CMprisRootAdaptor.h"
#include "platform/IOpenCheck.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace
{
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");

// The commands without arguments or answer, which a key binding may send as signals.
const char* const kPlayerCommands[] = {"Play", "Pause", "PlayPause", "Stop", "Next", "Previous"};
const char* const kRootCommands[] = {"Raise", "Quit"};

// The Player properties that change with the player's state; the others are fixed. Position is
// left out on purpose: clients work it out from Seeked and the playback status.
const char* const kWatched[] = {
    "PlaybackStatus", "LoopStatus", "Shuffle", "Metadata", "Volume", "CanSeek",
};
} // namespace

CMprisService::CMprisService(IMediaPlayer& player, std::shared_ptr<const IOpenCheck> check,
                             QObject* parent)
    : QObject(parent), m_player(new CMprisPlayerAdaptor(this, player, std::move(check))),
      m_root(new CMprisRootAdaptor(this, player)), m_bus(QString())
{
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
    m_player->SetBus(bus);
    // The object is in place before the name appears, so a client that sees the name finds it.
    if (!m_bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    if (!m_bus.registerService(kServiceName)) {
        m_bus.unregisterObject(kObjectPath);
        return false;
    }
    m_registered = true;
    m_told = Snapshot();
    TakeCommandSignals();
    return true;
}

void CMprisService::TakeCommandSignals()
{
    // dbus-send sends a signal unless told --type=method_call or --print-reply, and key
    // bindings are often written that way. Only the commands that answer nothing are taken so.
    const auto take = [this](QObject* adaptor, const QString& iface, const char* command) {
        const QString name = QString::fromLatin1(command);
        const QByteArray slot = QByteArray::number(QSLOT_CODE) + command + "()";
        m_bus.connect(QString(), kObjectPath, iface, name, adaptor, slot.constData());
    };
    for (const char* command : kPlayerCommands)
        take(m_player, kPlayerInterface, command);
    for (const char* command : kRootCommands)
        take(m_root, kRootInterface, command);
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
