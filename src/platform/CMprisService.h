#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class CMprisPlayerAdaptor;
class IMediaPlayer;

// The player on the session bus as an MPRIS media player, so the desktop's media keys, sound
// applets and tools such as playerctl can see and drive it. The player tells it when its state
// may have changed; the bus hears of what did change.
class CMprisService : public QObject
{
    Q_OBJECT

public:
    static inline const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.sonvira");
    static inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    explicit CMprisService(IMediaPlayer& player, QObject* parent = nullptr);
    ~CMprisService() override;

    // Puts the player on bus under the MPRIS name. False, and nothing left on the bus, without
    // a connected bus or when another program holds the name.
    bool Register(const QDBusConnection& bus);
    bool IsRegistered() const { return m_registered; }

public Q_SLOTS:
    // Sends PropertiesChanged for whatever differs from what the bus was last told.
    void Refresh();
    // The song jumped to another position (MPRIS clients do not follow positions otherwise).
    void NotifySeeked();

private:
    QVariantMap Snapshot() const;

    CMprisPlayerAdaptor* m_player;
    QDBusConnection m_bus;
    bool m_registered = false;
    QVariantMap m_told;
};
