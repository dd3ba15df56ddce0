// The player window's memory: the settings file and the playlist file, read once at start-up
// (the playlist on a worker in the program) and written once at exit.
#include "app/CSonviraDlg.h"
#include "base/FilesLog.h"
#include "base/RegularFile.h"
#include "lyrics/CDesktopLyrics.h"
#include "lyrics/CLyricsOffsets.h"
#include "platform/CProgramLocation.h"
#include "platform/IPrompts.h"
#include "playlist/CPlaylistFile.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/CTagTitles.h"
#include "settings/CIniFile.h"
#include "settings/CSettingsFile.h"
#include "settings/CSheetEncodingsFile.h"
#include "settings/CSoundSettingsFile.h"
#include "settings/CWindowSettingsFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSlider>

QString CSonviraDlg::SettingsPath() const
{
    return QDir(m_options.programDir).filePath(QStringLiteral("lanxiu.ini"));
}

QString CSonviraDlg::PlaylistPath() const
{
    return QDir(m_options.programDir).filePath(QStringLiteral("Default.xpl"));
}

QString CSonviraDlg::TagCachePath() const
{
    return QDir(m_options.programDir).filePath(QStringLiteral("Default.tags"));
}

QString CSonviraDlg::SettingsReadPath() const
{
    return CProgramLocation::ReadPath(m_options.programDir, m_options.originDir,
                                      QStringLiteral("lanxiu.ini"));
}

QString CSonviraDlg::PlaylistReadPath() const
{
    return CProgramLocation::ReadPath(m_options.programDir, m_options.originDir,
                                      QStringLiteral("Default.xpl"));
}

void CSonviraDlg::RemoveSaveLeftovers() const
{
    QStringList names;
    for (const QString& path : {SettingsPath(), PlaylistPath(),
                                CPlaylistFile::BackupPath(PlaylistPath()), TagCachePath()})
        names.append(QFileInfo(path).fileName());
    names.append(QString::fromLatin1(CLyricsOffsets::kFileName));
    CSafeSave::RemoveLeftovers(m_options.programDir, names);
}

void CSonviraDlg::LoadSettings()
{
    const CSettings settings = CSettingsFile::Load(SettingsReadPath());
    // The volume slider follows the core's volume.
    m_player.ApplySettings(settings);
    m_player.SetResumePosition(m_windowSettings.nPosition);
    TakeShellSettings(settings);
    m_lyrics->LoadState(SettingsReadPath());
    m_soundSettings = m_soundSettingsRead = CSoundSettingsFile::Load(SettingsReadPath());
    m_player.ApplySoundSettings(m_soundSettings);
    const QHash<QString, TextEncoding> sheets = CSheetEncodingsFile::Load(SettingsReadPath());
    for (auto it = sheets.begin(); it != sheets.end(); ++it)
        m_player.SetSheetEncoding(it.key(), it.value());
}

CSafeSave::Result CSonviraDlg::SaveSettings()
{
    if (!m_options.saveFiles)
        return {CSafeSave::Status::Refused};
    const CSettings settings = AllSettings();
    // The first save away from a read-only copy's own file starts from that file, so that what
    // else it holds is kept.
    if (const QString origin = SettingsReadPath(); origin != SettingsPath()) {
        CSimpleIniA ini;
        if (CIniFile::Read(origin, ini))
            CIniFile::Write(SettingsPath(), ini);
    }
    const CSafeSave::Result configuration = CSettingsFile::Save(SettingsPath(), settings);
    const CSafeSave::Result lyrics = m_lyrics->SaveState(SettingsPath());
    const CSafeSave::Result window = CWindowSettingsFile::Save(SettingsPath(), m_windowSettings);
    const CSafeSave::Result sound = m_soundSettings == m_soundSettingsRead
                                        ? window
                                        : CSoundSettingsFile::Save(SettingsPath(), m_soundSettings);
    // Written only when the choices changed, as the sound's section is.
    const CSafeSave::Result sheets =
        CSheetEncodingsFile::Load(SettingsPath()) == m_player.SheetEncodings()
            ? window
            : CSheetEncodingsFile::Save(SettingsPath(), m_player.SheetEncodings());
    for (const CSafeSave::Result& result : {configuration, lyrics, window, sheets})
        if (result.status == CSafeSave::Status::Failed)
            return result;
    return sound;
}

CSettings CSonviraDlg::AllSettings() const
{
    CSettings settings = m_settings;
    m_player.StoreSettings(settings);
    return settings;
}

void CSonviraDlg::TakeShellSettings(const CSettings& settings)
{
    m_settings.bAutoRun = settings.bAutoRun;
    m_settings.bAnimated = settings.bAnimated;
    m_settings.nDelays = settings.nDelays;
    m_settings.bTagTitles = settings.bTagTitles;
    ShowTagTitles(settings.bTagTitles);
}

void CSonviraDlg::ShowTagTitles(bool show)
{
    if (show && m_tagTitles == nullptr) {
        m_tagTitles = new CTagTitles(this);
        m_tagTitles->LoadCache(CProgramLocation::ReadPath(m_options.programDir, m_options.originDir,
                                                          QFileInfo(TagCachePath()).fileName()));
        m_tagTitles->ReadAll(m_player.Paths());
    }
    m_listModel->SetTagTitles(show ? m_tagTitles : nullptr);
}

void CSonviraDlg::OnPlaylistTaken(CPlaylistFile::Status status)
{
    qApp->removeEventFilter(this);
    m_clearedPaths.clear();
    FillList(m_player.Paths());
    if (status == CPlaylistFile::Status::Refused) {
        qCInfo(lcFiles) << "not a playlist file, left alone:" << PlaylistReadPath();
        // A copy read elsewhere is no reason not to save where the list belongs.
        m_bKeepPlaylistFile = PlaylistReadPath() == PlaylistPath();
    }
    if (status != CPlaylistFile::Status::Damaged)
        return;
    const QString path = PlaylistReadPath();
    // Keep what the user had before the exit save replaces the file, and say so once.
    // Never through a name that holds a FIFO or a device (or a link to one).
    const bool kept =
        m_options.saveFiles && path == PlaylistPath() &&
        RegularFile::KindOf(CPlaylistFile::BackupPath(path)) != RegularFile::Kind::Other &&
        CPlaylistFile::KeepBackup(path);
    QString text = QStringLiteral("播放列表文件“%1”已损坏，已读出其中完整的 %2 首歌曲。")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(m_player.Paths().size());
    if (kept)
        text += QStringLiteral("\n原文件已另存为“%1”。")
                    .arg(QDir::toNativeSeparators(CPlaylistFile::BackupPath(path)));
    Prompts().Message(this, text, QString(), IPrompts::Icon::Warning);
}

CSafeSave::Result CSonviraDlg::SavePlaylist()
{
    // Never the empty list of a load still under way over the real one.
    m_player.AwaitPlaylist();
    if (!m_options.saveFiles || m_bKeepPlaylistFile)
        return {CSafeSave::Status::Refused};
    return CPlaylistFile::Save(PlaylistPath(), m_player.Paths());
}

void CSonviraDlg::SaveAll()
{
    // The cache is only a shortcut: a lost one costs a slower start, so no word about it.
    if (m_tagTitles != nullptr && m_options.saveFiles)
        m_tagTitles->SaveCache(TagCachePath(), m_player.Paths());
    const std::pair<CSafeSave::Result, QString> saves[] = {
        {SavePlaylist(), PlaylistPath()},
        {SaveSettings(), SettingsPath()},
    };
    // A folder that takes no file at all (a read-only medium) is no reason to bother the user;
    // a file that could not be written whole (a full disk) is. The window said at start-up when
    // nothing would be kept.
    QStringList lost;
    for (const auto& [result, path] : saves)
        if (result.status == CSafeSave::Status::Failed)
            lost.append(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path)));
    if (lost.isEmpty())
        return;
    Prompts().Message(this,
                      QStringLiteral("以下文件未能保存（磁盘空间可能已满），"
                                     "其中仍是上次保存的内容：\n%1")
                          .arg(lost.join(u'\n')),
                      QString(), IPrompts::Icon::Warning);
}
