#pragma once

#include "shell/CStatusNotifierItem.h"
#include "shell/ITrayIcon.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

// The notification-area icon of the desktop session: an item of the player's own on a
// StatusNotifierItem panel, Qt's icon on an XEmbed tray (and on panels that read icons only
// from files). Without a tray on the desktop every call is harmless and nothing is shown.
class CSystemTrayIcon : public QObject, public ITrayIcon
{
    Q_OBJECT

public:
    explicit CSystemTrayIcon(QObject* parent = nullptr);

    void Notify(Request request, int iconId, const QString& tip) override;
    void SetHandler(Handler handler) override;
    QAction* TrackPopupMenu(QMenu& menu) override;
    void SetContextMenu(QMenu* menu) override;
    bool IsAvailable() const override;

    // Whether the session's panel shows StatusNotifierItems: it then shows the menu it is
    // handed, and Qt talks to it instead of an XEmbed tray.
    static bool IsStatusNotifierHost();

private:
    // Panels of the indicator-application family ignore pictures sent over the bus; Qt writes
    // its icon to a file for them.
    static bool PanelReadsIconFilesOnly();

    void Create();
    bool MakeItem();
    void Show(Request request, int iconId, const QString& tip);
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void OnItemClicked(CStatusNotifierItem::Click click);
    void Deliver(Mouse mouse);

    // Made once the event loop runs after the first Add; never on a headless platform, which
    // has no desktop to hold it.
    std::unique_ptr<QSystemTrayIcon> m_icon;
    // On a StatusNotifierItem panel, instead of m_icon; none while the icon is deleted.
    std::unique_ptr<CStatusNotifierItem> m_item;
    bool m_bOwnItem = false;
    // Until it is made: what the requests so far ask it to show.
    bool m_bCreating = false;
    bool m_bWanted = false;
    int m_wantedId = -1;
    QString m_wantedTip;
    Handler m_handler;
    QPointer<QMenu> m_menu;
    // The icon lives on a StatusNotifierItem panel, which shows m_menu itself.
    bool m_bMenuHandedOver = false;
    // The swing sets the icon every few ticks: each picture is read once, and the tip (sent to
    // the panel each time it is set) only when it changes.
    QHash<int, QIcon> m_pictures;
    int m_shownId = -1;
};
