#include "shell/CSystemTrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>

namespace
{
bool IsHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QStringLiteral("offscreen") || platform == QStringLiteral("minimal");
}
} // namespace

CSystemTrayIcon::CSystemTrayIcon(QObject* parent) : QObject(parent) {}

void CSystemTrayIcon::Notify(Request request, int iconId, const QString& tip)
{
    if (request == Request::Add && !m_icon && !IsHeadless()) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        // No context menu is handed to Qt: a right click comes back as Context and the player
        // builds and shows its own menu, with its own default item. Queued: the player may
        // open dialogs or remove the icon in answer, which must not happen inside the icon's
        // own mouse handling.
        connect(m_icon.get(), &QSystemTrayIcon::activated, this, &CSystemTrayIcon::OnActivated,
                Qt::QueuedConnection);
    }
    if (!m_icon)
        return;
    if (request == Request::Delete) {
        m_icon->hide();
        return;
    }
    m_icon->setIcon(QIcon(QStringLiteral(":/icons/%1.png").arg(iconId)));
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

void CSystemTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A copy: the handler may be replaced while it runs (the exit command removes the icon).
    const Handler handler = m_handler;
    if (!handler)
        return;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        handler(Mouse::LeftButtonUp);
        break;
    case QSystemTrayIcon::Context:
        handler(Mouse::RightButtonUp);
        break;
    default:
        handler(Mouse::Other);
        break;
    }
}
