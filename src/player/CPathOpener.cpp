#include "player/CPathOpener.h"

#include "base/FileName.h"
#include "player/CPlayer.h"
#include "playlist/CAlbumTracks.h"
#include "playlist/CForeignPlaylist.h"
#include "playlist/MusicTypes.h"

CPathOpener::CPathOpener(CPlayer& player, QObject* parent) : QObject(parent), m_player(player)
{
    connect(&m_player, &CPlayer::scanFinished, this, &CPathOpener::OnScanFinished);
}

void CPathOpener::Open(const QStringList& paths)
{
    QStringList folders;
    QStringList files;
    for (const QString& path : paths) {
        if (FileName::IsFolder(path))
            folders.append(path);
        else if (CForeignPlaylist::IsPlaylistFile(path))
            files += CForeignPlaylist::Read(path);
        else
            files.append(path);
    }
    // An album image or a sheet stands for its tracks, the first of which plays; a sheet
    // whose image is not found stays itself, so that its open tells why.
    QStringList entries;
    const QList<QStringList> found = CAlbumTracks::EntriesWithin(files);
    for (qsizetype i = 0; i < files.size(); ++i)
        entries += found.at(i).isEmpty() ? QStringList{files.at(i)} : found.at(i);
    m_player.AppendEntries(entries);
    QueueFolders(folders);
    // Played the way a file opened from the title is played; one already listed plays too.
    if (!entries.isEmpty())
        m_player.OpenAndPlay(entries.first());
}

void CPathOpener::Drop(const QStringList& paths)
{
    QStringList folders;
    for (const QString& path : paths) {
        if (FileName::IsFolder(path))
            folders.append(path);
        else if (CForeignPlaylist::IsPlaylistFile(path))
            m_player.AppendPaths(CForeignPlaylist::Read(path));
        else if (MusicTypes::IsOpenableFile(path))
            m_player.AddSingleFile(path);
    }
    QueueFolders(folders);
}

void CPathOpener::QueueFolders(const QStringList& folders)
{
    // With no scan running, folders still waiting belong to a chain the user stopped.
    if (!m_player.IsScanRunning())
        m_folders.clear();
    m_folders += folders;
    StartNextScan();
}

void CPathOpener::StartNextScan()
{
    if (m_folders.isEmpty() || m_player.IsScanRunning())
        return;
    m_scanning = m_folders.takeFirst();
    m_player.StartFolderScan(m_scanning);
}

void CPathOpener::OnScanFinished()
{
    // The user stopped ours and ran a scan of their own: what was left of ours is dropped.
    if (m_player.ScanFolder() != m_scanning)
        m_folders.clear();
    StartNextScan();
}
