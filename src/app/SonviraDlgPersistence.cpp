// The player window's memory: the settings file and the playlist file, read once at start-up
// (the playlist on a worker in the program) and written once at exit.
#include "app/CSonviraDlg.h"
#include "lyrics/CDesktopLyrics.h"
#include "platform/FilesLog.h"
#include "platform/IPrompts.h"
#include "playlist/CPlaylistFile.h"
#include "settings/CSettingsFile.h"

#include <QApplication>
#include <QDir>
#include <QSlider>

QString CSonviraDlg::SettingsPath() const
{
    return QDir(m_options.programDir).filePath(QStringLiteral("lanxiu.ini"));
}

QString CSonviraDlg::PlaylistPath() const
{
    return QDir(m_options.programDir).filePath(QStringLiteral("Default.xpl"));
}

void CSonviraDlg::LoadSettings()
{
    const CSettings settings = CSettingsFile::Load(SettingsPath());
    // The volume slider follows the core's volume.
    m_player.ApplySettings(settings);
    m_bAutoRun = settings.bAutoRun;
    m_bAnimated = settings.bAnimated;
    m_nDelays = settings.nDelays;
    m_lyrics->LoadState(SettingsPath());
}

void CSonviraDlg::SaveSettings()
{
    if (m_nDelays < CSettings::kShortestDelays)
        m_nDelays = CSettings::kShortestDelays;
    CSettings settings;
    m_player.StoreSettings(settings);
    settings.bAutoRun = m_bAutoRun;
    settings.bAnimated = m_bAnimated;
    settings.nDelays = m_nDelays;
    // A folder that cannot be written (a read-only medium) is no reason to bother the user.
    CSettingsFile::Save(SettingsPath(), settings);
    m_lyrics->SaveState(SettingsPath());
}

void CSonviraDlg::OnPlaylistTaken(CPlaylistFile::Status status)
{
    qApp->removeEventFilter(this);
    FillList(m_player.Paths());
    if (status != CPlaylistFile::Status::Damaged)
        return;
    const QString path = PlaylistPath();
    // Keep what the user had before the exit save replaces the file, and say so once.
    const bool kept = CPlaylistFile::KeepBackup(path);
    QString text = QStringLiteral("播放列表文件“%1”已损坏，已读出其中完整的 %2 首歌曲。")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(m_player.Paths().size());
    if (kept)
        text += QStringLiteral("\n原文件已另存为“%1”。")
                    .arg(QDir::toNativeSeparators(CPlaylistFile::BackupPath(path)));
    Prompts().Message(this, text, QString(), IPrompts::Icon::Warning);
}

void CSonviraDlg::SavePlaylist()
{
    // Never the empty list of a load still under way over the real one.
    m_player.AwaitPlaylist();
    if (!CPlaylistFile::Save(PlaylistPath(), m_player.Paths()))
        qCInfo(lcFiles) << "not saved:" << PlaylistPath();
}
