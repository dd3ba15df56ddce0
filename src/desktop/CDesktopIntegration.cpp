/*
 * Ties the path opener, the media player, the MPRIS service and the drop target to one player
 * window. The player and the drop target receive m_opener and the service receives m_player, so
 * those members must stay declared in that order.
 */
#include "desktop/CDesktopIntegration.h"

#include "app/CSonviraDlg.h"
#include "desktop/COpenableFiles.h"

#include <QAbstractItemView>

CDesktopIntegration::CDesktopIntegration(CSonviraDlg& dlg, const QDBusConnection& bus,
                                         QObject* parent)
    : QObject(parent), m_opener(dlg.Player()),
      m_player(dlg.Player(), m_opener,
               {[&dlg] { dlg.ShowFromTray(); }, [&dlg] { dlg.Exit(); },
                [&dlg] { return dlg.LyricsText(); }}),
      m_mpris(m_player, std::make_shared<COpenableFiles>()), m_drop(dlg.PlaylistView(), m_opener)
{
    // Connected before Register, so changes are passed on from the first moment on the bus.
    connect(&m_player, &CSonviraMediaPlayer::stateChanged, &m_mpris, &CMprisService::Refresh);
    connect(&m_player, &CSonviraMediaPlayer::seeked, &m_mpris, &CMprisService::NotifySeeked);
    m_mpris.Register(bus);
}

void CDesktopIntegration::Open(const QStringList& paths)
{
    if (!paths.isEmpty())
        m_opener.Open(paths);
}

void CDesktopIntegration::Activate(const QStringList& paths)
{
    m_player.Raise();
    Open(paths);
}
