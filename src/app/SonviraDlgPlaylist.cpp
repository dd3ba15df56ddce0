// The player window's playlist editing: menus, add, remove, delete, clear, filter, folder scan.
#include "app/CSonviraDlg.h"

#include "app/CPlaylistMenu.h"
#include "base/FileName.h"
#include "platform/AppInfo.h"
#include "platform/IFileManager.h"
#include "platform/IPrompts.h"
#include "playlist/CForeignPlaylist.h"
#include "playlist/CPathFilter.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/CTagTitles.h"
#include "playlist/CTrackEntry.h"
#include "playlist/MusicTypes.h"

#include <QCursor>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include <utility>

namespace
{
const QString kAppTitle = AppInfo::ProductName();
const QString kSearchingTitle = kAppTitle + QStringLiteral("---搜索中...");
const QString kAddText = QStringLiteral("添加");
const QString kStopText = QStringLiteral("停！");
const QString kListFilter =
    QStringLiteral("播放列表(*.m3u8 *.m3u *.pls);;M3U 播放列表(*.m3u8 *.m3u);;PLS 播放列表(*.pls)");

QString AddedTitle(int rows)
{
    return QStringLiteral("搜索中...已添加%1个、").arg(rows);
}
} // namespace

void CSonviraDlg::SetUpPlaylistEditing()
{
    connect(&m_player, &CPlayer::scanStarted, this, &CSonviraDlg::OnScanStarted);
    connect(&m_player, &CPlayer::scanProgress, this, &CSonviraDlg::OnScanProgress);
    connect(&m_player, &CPlayer::listChanged, this, [this] {
        m_clearedPaths.clear();
        FillList(m_player.Paths());
    });
    connect(&m_player, &CPlayer::playlistTaken, this, &CSonviraDlg::OnPlaylistTaken);
    connect(&m_player, &CPlayer::alreadyListed, this, [this] {
        Prompts().Message(this, QStringLiteral("孩纸。这首歌已在播放列表里了哈。。"),
                          QStringLiteral("澜岫叨语"));
    });
    m_player.SetCursorSong([this] {
        const int row = m_listSongs->currentIndex().row();
        return row >= 0 ? m_listModel->PathAt(row) : QString();
    });
    auto* songInfo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
    songInfo->setObjectName(QStringLiteral("songInfoShortcut"));
    connect(songInfo, &QShortcut::activated, this, &CSonviraDlg::OnSongInfo);
}

void CSonviraDlg::RunPopup(QMenu& popup, QWidget* button)
{
    // Under the pointer when the button was clicked; below the button when a key pressed it.
    QPoint at = QCursor::pos();
    if (button != nullptr && !button->rect().contains(button->mapFromGlobal(at)))
        at = button->mapToGlobal(button->rect().bottomLeft());
    RunPopupAt(popup, at);
}

void CSonviraDlg::RunPopupAt(QMenu& popup, const QPoint& at)
{
    // The command runs once the popup has closed, as a command chosen from a menu always did.
    const QAction* chosen = popup.exec(at);
    RunPlaylistCommand(CPlaylistMenu::CommandOf(chosen));
}

void CSonviraDlg::RunPlaylistCommand(int command)
{
    switch (command) {
    case CPlaylistMenu::AddFile:
        OnAddFile();
        break;
    case CPlaylistMenu::AddFolder:
        OnAddFolder();
        break;
    case CPlaylistMenu::RemoveFromList:
        OnRemoveFromList();
        break;
    case CPlaylistMenu::DeleteFile:
        OnDeleteFile();
        break;
    case CPlaylistMenu::PlaySelected:
        OnPlaySelected();
        break;
    case CPlaylistMenu::RemoveMissing:
        RemoveMissingEntries();
        break;
    case CPlaylistMenu::OpenFileLocation:
        OnOpenFileLocation();
        break;
    case CPlaylistMenu::SongInfo:
        OnSongInfo();
        break;
    case CPlaylistMenu::ImportList:
        OnImportList();
        break;
    case CPlaylistMenu::ExportList:
        OnExportList();
        break;
    case CPlaylistMenu::UndoClear:
        OnUndoClear();
        break;
    default:
        if (const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(m_player.Selected());
            track && CPlaylistMenu::IsEncodingCommand(command))
            m_player.SetSheetEncoding(track->sheet, CPlaylistMenu::EncodingOf(command));
        break;
    }
}

void CSonviraDlg::OnAdd()
{
    if (m_addButton->text() == kAddText) {
        const auto menu = CPlaylistMenu::Create(this, false);
        RunPopup(*CPlaylistMenu::AddPopup(*menu), m_addButton);
        return;
    }
    // The button reads "停！": this click is the stop request.
    m_addButton->setText(kAddText);
    setWindowTitle(kAppTitle);
    m_player.RequestScanStop();
}

void CSonviraDlg::OnAddFile()
{
    const QString path = Prompts().OpenFile(this, MusicTypes::DialogFilter(),
                                            QStringLiteral("*.mp3"), QStringLiteral("mp3"));
    if (path.isEmpty())
        return;
    m_player.AddSingleFile(path);
}

QAbstractItemView& CSonviraDlg::PlaylistView() const
{
    return *m_listSongs;
}

void CSonviraDlg::OnAddFolder()
{
    // One scan at a time: a second request while one runs is refused without a word.
    if (m_player.IsScanRunning())
        return;
    // No owner: the folder dialog does not belong to the player window.
    const QString folder = Prompts().ChooseFolder(nullptr, QStringLiteral("选择对话框"));
    if (!folder.isEmpty())
        StartFolderScan(folder);
}

bool CSonviraDlg::StartFolderScan(const QString& folder)
{
    return m_player.StartFolderScan(folder);
}

void CSonviraDlg::OnScanStarted()
{
    setWindowTitle(kSearchingTitle);
    m_addButton->setText(kStopText);
}

void CSonviraDlg::OnScanProgress(const CScanProgress& progress)
{
    m_clearedPaths.clear();
    // Rows go after whatever the view shows, filter results included, numbered on from there.
    m_listModel->AppendPaths(m_player.Paths(), progress.firstAdded);
    if (m_tagTitles != nullptr)
        m_tagTitles->ReadAll(m_player.Paths(), progress.firstAdded);
    if (progress.enteredFolder)
        m_addButton->setText(kStopText);
    // Only the last title of a batch could ever be seen, so the window is told once.
    if (progress.lastWasFile)
        setWindowTitle(AddedTitle(m_listModel->rowCount()));
    else if (progress.anyFolderStep)
        setWindowTitle(progress.lastStepEntered ? kSearchingTitle : kAppTitle);
}

void CSonviraDlg::OnDelete()
{
    const auto menu = CPlaylistMenu::Create(this, false);
    RunPopup(*CPlaylistMenu::DeletePopup(*menu), m_deleteButton);
}

void CSonviraDlg::OnRemoveFromList()
{
    const int row = m_listSongs->currentIndex().row();
    if (row < 0)
        return;
    // The row's own path, not its position: the view may show filter results.
    const QString path = m_listModel->PathAt(row);
    m_listModel->RemoveRowAt(row);
    m_player.RemoveEntry(path);
    FillList(m_player.Paths());
}

void CSonviraDlg::OnDeleteFile()
{
    const int row = m_listSongs->currentIndex().row();
    if (row < 0)
        return;
    const QString path = m_listModel->PathAt(row);
    // A track shares its image with the album's other tracks: deleting it would delete them all.
    if (CTrackEntry::IsTrack(path)) {
        Prompts().Message(this, AlbumTrackNotice(path, QStringLiteral("不能单独从磁盘删除")),
                          QStringLiteral("确认删除文件..."), IPrompts::Icon::Warning);
        return;
    }
    // The entry leaves the playlist before the question: No keeps the file, not the entry.
    m_player.RemoveEntry(path);
    m_listModel->RemoveRowAt(row);
    if (Prompts().AskYesNo(this, QStringLiteral("确认删除文件..."), QStringLiteral("Really??"),
                           IPrompts::Icon::Question)) {
        // A file that cannot go (no rights, already gone) is not reported.
        FileName::Remove(path);
    }
}

QString CSonviraDlg::AlbumTrackNotice(const QString& track, const QString& refusal) const
{
    const std::optional<CTrackTexts> texts = m_player.TrackTexts(track);
    const QString image = FileName::Display(CTrackEntry::FileOf(track));
    const QString album = texts && !texts->album.isEmpty()
                              ? QStringLiteral("专辑《%1》（%2）").arg(texts->album, image)
                              : QStringLiteral("专辑文件 %1").arg(image);
    return QStringLiteral("“%1”是%2中的一轨，与同一专辑的其他曲目同在一个文件里，%3。")
        .arg(m_player.SongName(track), album, refusal);
}

void CSonviraDlg::OnClear()
{
    m_player.AwaitPlaylist();
    if (!m_player.Paths().isEmpty())
        m_clearedPaths = m_player.Paths();
    m_listModel->Clear();
    m_player.ClearPaths();
}

bool CSonviraDlg::CanUndoClear() const
{
    // Every change after a clear starts with songs added (which forget the cleared list), so
    // an empty list is still the one the clear left.
    return !m_clearedPaths.isEmpty() && m_player.Paths().isEmpty();
}

void CSonviraDlg::OnUndoClear()
{
    if (!CanUndoClear())
        return;
    m_player.SetPaths(std::exchange(m_clearedPaths, CPathList()));
    OnChangeFilter();
}

void CSonviraDlg::OnImportList()
{
    const QString path = Prompts().OpenFile(this, kListFilter, QString(), QStringLiteral("m3u"));
    if (path.isEmpty())
        return;
    const QStringList songs = CForeignPlaylist::Read(path);
    if (songs.isEmpty()) {
        Prompts().Message(this,
                          QStringLiteral("“%1”里没有可添加的歌曲。").arg(FileName::Display(path)),
                          QString(), IPrompts::Icon::Warning);
        return;
    }
    m_player.AppendPaths(songs);
}

void CSonviraDlg::OnExportList()
{
    m_player.AwaitPlaylist();
    const QString path = Prompts().SaveFile(this, kListFilter, QStringLiteral("m3u8"));
    if (path.isEmpty() || CForeignPlaylist::Write(path, m_player.Paths().ToStrings()))
        return;
    Prompts().Message(this, QStringLiteral("未能写入“%1”。").arg(FileName::Display(path)),
                      QString(), IPrompts::Icon::Error);
}

void CSonviraDlg::OnRclickSongList(const QPoint& at)
{
    // The row clicked is the one the menu acts on, as after a left click.
    if (const QModelIndex index = m_listSongs->indexAt(at); index.isValid()) {
        m_listSongs->setCurrentIndex(index);
        OnClickSongList();
    }
    // Where it was asked for: under the pointer, or at the current row from the menu key.
    const auto menu = CPlaylistMenu::Create(this, true, CanUndoClear());
    // A track's sheet may be read in another encoding than the one guessed.
    if (const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(m_player.Selected()))
        CPlaylistMenu::AddEncodingPopup(*menu, m_player.SheetEncoding(track->sheet));
    RunPopupAt(*menu, m_listSongs->viewport()->mapToGlobal(at));
}

void CSonviraDlg::OnOpenFileLocation()
{
    const int row = m_listSongs->currentIndex().row();
    if (row < 0 || m_options.fileManager == nullptr)
        return;
    m_options.fileManager->ShowItem(CTrackEntry::FileOf(m_listModel->PathAt(row)));
}

void CSonviraDlg::OnChangeFilter()
{
    // A row is found by what it shows too: a track by its "NN 标题", a song by its tags' title
    // where those are shown.
    const bool tagTitles = m_settings.bTagTitles && m_tagTitles != nullptr;
    FillList(CPathFilter::Apply(m_player.Paths(), m_filterEdit->text(),
                                [this, tagTitles](const QString& path) {
                                    if (CTrackEntry::IsTrack(path))
                                        return m_player.RowName(path);
                                    return tagTitles ? m_tagTitles->KnownTitle(path) : QString();
                                }));
}

void CSonviraDlg::RemoveMissingEntries()
{
    m_player.AwaitPlaylist();
    // Each row shown is looked at once; a missing file takes the first equal entry with it.
    QHash<QString, int> toRemove;
    for (int row = 0; row < m_listModel->rowCount(); ++row) {
        const QString path = m_listModel->PathAt(row);
        // A track stays while its image and its sheet are there.
        if (!CTrackEntry::FilesExist(path))
            ++toRemove[path];
    }
    if (toRemove.isEmpty())
        return;
    m_player.RemoveMissing(toRemove);
    FillList(m_player.Paths());
}
