#include "desktop/CPathOpener.h"

#include "app/CSonviraDlg.h"
#include "platform/FileName.h"
#include "playlist/MusicTypes.h"

CPathOpener::CPathOpener(CSonviraDlg& dlg, QObject* parent) : QObject(parent), m_dlg(dlg)
{
    connect(&m_dlg, &CSonviraDlg::scanFinished, this, &CPathOpener::OnScanFinished);
}

void CPathOpener::Open(const QStringList& paths)
{
    QStringList folders;
    QStringList files;
    for (const QString& path : paths)
        (FileName::IsFolder(path) ? folders : files).append(path);
    m_dlg.AppendPaths(files);
    QueueFolders(folders);
    // Played the way a file opened from the title is played; one already listed plays too.
    if (!files.isEmpty())
        m_dlg.OpenAndPlay(files.first());
}

void CPathOpener::Drop(const QStringList& paths)
{
    QStringList folders;
    for (const QString& path : paths) {
        if (FileName::IsFolder(path))
            folders.append(path);
        else if (MusicTypes::IsMusicFile(path))
            m_dlg.AddSingleFile(path);
    }
    QueueFolders(folders);
}

void CPathOpener::QueueFolders(const QStringList& folders)
{
    // With no scan running, folders still waiting belong to a chain the user stopped.
    if (!m_dlg.IsScanRunning())
        m_folders.clear();
    m_folders += folders;
    StartNextScan();
}

void CPathOpener::StartNextScan()
{
    if (m_folders.isEmpty() || m_dlg.IsScanRunning())
        return;
    m_scanning = m_folders.takeFirst();
    m_dlg.StartFolderScan(m_scanning);
}

void CPathOpener::OnScanFinished()
{
    // The user stopped ours and ran a scan of their own: what was left of ours is dropped.
    if (m_dlg.m_strScanFolder != m_scanning)
        m_folders.clear();
    StartNextScan();
}
