#pragma once

#include "shell/CSdBusConnection.h"

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

#include <systemd/sd-bus.h>

#include <memory>
#include <vector>

class CDBusMenuExporter;
class QMenu;

// The player's icon on a StatusNotifierItem panel (KDE Plasma, GNOME's AppIndicator extension,
// Xfce, LXQt, Deepin ...), on a bus connection of its own served by this thread. A changed
// icon is announced from here at once, without waking Qt's D-Bus thread: the tray swing
// changes it ten times a second. Each picture is turned into the panel's pixel format once.
class CStatusNotifierItem : public QObject
{
    Q_OBJECT

public:
    enum class Click {
        Activate,  // usually the left button
        Secondary, // usually the middle button
        Context,   // the right button, where the panel shows no menu of its own
    };
    Q_ENUM(Click)

    // Connects to the session bus, or to the bus at address, and offers the item to the
    // panel's watcher, again whenever a watcher (re)appears.
    explicit CStatusNotifierItem(const QString& address = QString(), QObject* parent = nullptr);
    ~CStatusNotifierItem() override;

    // Whether the item is on the bus (it may still wait for a panel).
    bool IsOpen() const;
    // Whether a panel's watcher holds the item now.
    bool IsRegistered() const { return m_bRegistered; }
    QString ServiceName() const { return QString::fromUtf8(m_service); }

    void SetIcon(const QIcon& icon);
    void SetToolTip(const QString& tip);
    // The menu the panel shows on a right click; it must outlive the item or be unset first.
    void SetMenu(QMenu* menu);

signals:
    // Emitted from the bus's callback: connect with Qt::QueuedConnection to do more than note it.
    void clicked(CStatusNotifierItem::Click click);

private:
    struct Picture
    {
        int32_t width;
        int32_t height;
        QByteArray argb; // big-endian ARGB32, as the protocol has it
    };

    static int Property(sd_bus* bus, const char* path, const char* interface, const char* property,
                        sd_bus_message* reply, void* self, sd_bus_error* error);
    static int OnClick(sd_bus_message* call, void* self, sd_bus_error* error);
    static int OnWatcherOwner(sd_bus_message* signal, void* self, sd_bus_error* error);
    static int OnRegistered(sd_bus_message* reply, void* self, sd_bus_error* error);

    static std::vector<Picture> Pictures(const QIcon& icon);
    int AppendPictures(sd_bus_message* reply) const;
    void Announce(const char* signal);
    void Register();

    CSdBusConnection m_connection;
    QByteArray m_service;
    sd_bus_slot* m_objectSlot = nullptr;
    sd_bus_slot* m_watchSlot = nullptr;
    sd_bus_slot* m_registerSlot = nullptr;
    bool m_bRegistered = false;
    QHash<qint64, std::vector<Picture>> m_pictures;
    qint64 m_iconKey = 0;
    QString m_tip;
    std::unique_ptr<CDBusMenuExporter> m_menu;
};
