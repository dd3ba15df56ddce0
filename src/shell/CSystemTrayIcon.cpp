#include "shell/CSystemTrayIcon.h"

#include "platform/OwnIcon.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>

namespace
{
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

bool IsHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}
} // namespace

CSystemTrayIcon::CSystemTrayIcon(QObject* parent) : QObject(parent) {}

bool CSystemTrayIcon::IsStatusNotifierHost()
{
    // The test Qt makes when it chooses between a StatusNotifierItem and an XEmbed icon.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kWatcherService))
        return false;
    QDBusInterface watcher(kWatcherService, QStringLiteral("/StatusNotifierWatcher"),
                           kWatcherService, bus);
    return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

void CSystemTrayIcon::Notify(Request request, int iconId, const QString& tip)
{
    if (m_icon) {
        Show(request, iconId, tip);
        return;
    }
    // Meeting the panel takes D-Bus round trips that the window's first frame need not wait
    // for: the icon is made once the event loop runs, as the last request left it.
    if (request == Request::Add && !m_bCreating && !IsHeadless()) {
        m_bCreating = true;
        QMetaObject::invokeMethod(this, &CSystemTrayIcon::Create, Qt::QueuedConnection);
    }
    if (!m_bCreating)
        return;
    if (request == Request::Delete) {
        m_bWanted = false;
        return;
    }
    m_bWanted = m_bWanted || request == Request::Add;
    m_wantedId = iconId;
    m_wantedTip = tip;
}

bool CSystemTrayIcon::PanelReadsIconFilesOnly()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const uint pid = bus->servicePid(kWatcherService).value();
    const QString watcher =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
    return watcher.endsWith(QStringLiteral("indicator-application-service")) ||
           bus->isServiceRegistered(QStringLiteral("com.canonical.indicator.application")) ||
           bus->isServiceRegistered(QStringLiteral("org.ayatana.indicator.application")) ||
           qEnvironmentVariable("XDG_CURRENT_DESKTOP")
               .split(QLatin1Char(':'))
               .contains(QStringLiteral("UNITY"));
}

void CSystemTrayIcon::Create()
{
    m_bCreating = false;
    if (!m_bWanted)
        return;
    // A StatusNotifierItem panel shows the menu it is handed (a menu the player popped up
    // itself may appear nowhere, or in the wrong place, on Wayland above all). An XEmbed
    // tray is given none: a right click comes back as Context and the player shows its own
    // menu with its default item, as it always did.
    m_bMenuHandedOver = IsStatusNotifierHost();
    m_bOwnItem = m_bMenuHandedOver && !PanelReadsIconFilesOnly() && MakeItem();
    if (!m_bOwnItem) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        if (m_bMenuHandedOver && m_menu)
            m_icon->setContextMenu(m_menu);
        // Queued: the player may open dialogs or remove the icon in answer, which must not
        // happen inside the icon's own mouse handling.
        connect(m_icon.get(), &QSystemTrayIcon::activated, this, &CSystemTrayIcon::OnActivated,
                Qt::QueuedConnection);
    }
    Show(Request::Add, m_wantedId, m_wantedTip);
}

bool CSystemTrayIcon::MakeItem()
{
    auto item = std::make_unique<CStatusNotifierItem>();
    if (!item->IsOpen())
        return false;
    m_item = std::move(item);
    m_item->SetMenu(m_menu);
    m_shownId = -1;
    // Queued, as for Qt's icon above; the bus's callback must not run a dialog's loop either.
    connect(m_item.get(), &CStatusNotifierItem::clicked, this, &CSystemTrayIcon::OnItemClicked,
            Qt::QueuedConnection);
    return true;
}

void CSystemTrayIcon::Show(Request request, int iconId, const QString& tip)
{
    if (request == Request::Delete) {
        // The item leaves the bus, so the panel drops it at once.
        if (m_bOwnItem)
            m_item.reset();
        else
            m_icon->hide();
        return;
    }
    if (m_bOwnItem && !m_item && (request != Request::Add || !MakeItem()))
        return;
    if (iconId != m_shownId) {
        auto picture = m_pictures.find(iconId);
        if (picture == m_pictures.end())
            picture = m_pictures.insert(iconId, OwnIcon::Load(iconId));
        if (m_item)
            m_item->SetIcon(*picture);
        else
            m_icon->setIcon(*picture);
        m_shownId = iconId;
    }
    if (m_item) {
        m_item->SetToolTip(tip);
        return;
    }
    if (tip != m_icon->toolTip())
        m_icon->setToolTip(tip);
    // Shown even while no tray is running: Qt attaches the icon once a tray appears, which
    // matters when the player is started with the session before the panel.
    if (request == Request::Add)
        m_icon->show();
}

void CSystemTrayIcon::SetHandler(Handler handler)
{
    m_handler = std::move(handler);
}

QAction* CSystemTrayIcon::TrackPopupMenu(QMenu& menu)
{
    return menu.exec(QCursor::pos());
}

void CSystemTrayIcon::SetContextMenu(QMenu* menu)
{
    m_menu = menu;
    if (m_item)
        m_item->SetMenu(menu);
    else if (m_icon && m_bMenuHandedOver)
        m_icon->setContextMenu(menu);
}

bool CSystemTrayIcon::IsAvailable() const
{
    if (m_bOwnItem)
        return m_item && m_item->IsRegistered();
    if (!m_icon)
        return false;
    // Qt answers once for a StatusNotifierItem; the panel may have gone since.
    if (m_bMenuHandedOver)
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(kWatcherService);
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CSystemTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        Deliver(Mouse::LeftButtonUp);
        break;
    case QSystemTrayIcon::Context:
        // The panel shows the handed-over menu itself; a second one of the player's own would
        // stack on it.
        Deliver(m_bMenuHandedOver ? Mouse::Other : Mouse::RightButtonUp);
        break;
    default:
        Deliver(Mouse::Other);
        break;
    }
}

void CSystemTrayIcon::OnItemClicked(CStatusNotifierItem::Click click)
{
    // A right click shows the handed-over menu on the panel.
    Deliver(click == CStatusNotifierItem::Click::Activate ? Mouse::LeftButtonUp : Mouse::Other);
}

void CSystemTrayIcon::Deliver(Mouse mouse)
{
    // A copy: the handler may be replaced while it runs (the exit command removes the icon).
    const Handler handler = m_handler;
    if (handler)
        handler(mouse);
}
