#pragma once

#include "shell/ITrayIcon.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>

class QMenu;

// The notification-area icon of the desktop session (StatusNotifierItem or XEmbed tray).
// Without a tray on the desktop every call is harmless and nothing is shown.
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
    void Create();
    void Show(Request request, int iconId, const QString& tip);
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    // Made once the event loop runs after the first Add; never on a headless platform, which
    // has no desktop to hold it.
    std::unique_ptr<QSystemTrayIcon> m_icon;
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
