#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <memory>

class CMprisPlayerAdaptor;
class CMprisRootAdaptor;
class IMediaPlayer;
class IOpenCheck;

// The player on the session bus as an MPRIS media player, so the desktop's media keys, sound
// applets and tools such as playerctl can see and drive it. The player tells it when its state
// may have changed; the bus hears of what did change. check decides which files OpenUri takes.
class CMprisService : public QObject
{
    Q_OBJECT

public:
    static inline const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.sonvira");
    static inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");

    CMprisService(IMediaPlayer& player, std::shared_ptr<const IOpenCheck> check,
                  QObject* parent = nullptr);
    ~CMprisService() override;

    // Puts the player on bus under the MPRIS name. False, and nothing left on the bus, without
    // a connected bus or when another program holds the name.
    bool Register(const QDBusConnection& bus);
    bool IsRegistered() const { return m_registered; }

public slots:
    // Sends PropertiesChanged for whatever differs from what the bus was last told.
    void Refresh();
    // The song jumped to another position (MPRIS clients do not follow positions otherwise).
    void NotifySeeked();

private:
    QVariantMap Snapshot() const;
    void TakeCommandSignals();

    CMprisPlayerAdaptor* m_player;
    CMprisRootAdaptor* m_root;
    QDBusConnection m_bus;
    bool m_registered = false;
    QVariantMap m_told;
};
