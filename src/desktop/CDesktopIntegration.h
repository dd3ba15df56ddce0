#pragma once

#include "desktop/CPlaylistDropTarget.h"
#include "mpris/CMprisService.h"
#include "mpris/CSonviraMediaPlayer.h"
#include "player/CPathOpener.h"

#include <QDBusConnection>
#include <QObject>

class CSonviraDlg;

// Makes the player window a citizen of the desktop session: the media keys and sound applets
// (MPRIS on the session bus), files and folders from the command line or a later start, and
// drops onto the playlist. Without a session bus only the last two remain.
class CDesktopIntegration : public QObject
{
    Q_OBJECT

public:
    CDesktopIntegration(CSonviraDlg& dlg, const QDBusConnection& bus, QObject* parent = nullptr);

    // Paths named on this start's command line.
    void Open(const QStringList& paths);
    // A later start's paths: the window comes to the front and opens them.
    void Activate(const QStringList& paths);

    // Closes the player as its own exit does, a box left open cancelled first.
    void Quit() { m_player.Quit(); }

    bool IsOnBus() const { return m_mpris.IsRegistered(); }

private:
    CPathOpener m_opener;
    CSonviraMediaPlayer m_player;
    CMprisService m_mpris;
    CPlaylistDropTarget m_drop;
};
