// The player window's playlist editing: menus, add, remove, delete, clear, filter, folder scan.
#include "app/CSonviraDlg.h"

#include "app/CPlaylistMenu.h"
#include "platform/AppInfo.h"
#include "platform/FileName.h"
#include "platform/IFileManager.h"
#include "platform/IPrompts.h"
#include "playlist/CPathFilter.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/MusicTypes.h"

#include <QCursor>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

namespace
{
const QString kAppTitle = AppInfo::ProductName();
const QString kSearchingTitle = kAppTitle + QStringLiteral("---搜索中...");
const QString kAddText = QStringLiteral("添加");
const QString kStopText = QStringLiteral("停！");

QString AddedTitle(int rows)
{
    return QStringLiteral("搜索中...已添加%1个、").arg(rows);
}
} // namespace

void CSonviraDlg::SetUpPlaylistEditing()
{
    connect(&m_scanner, &CFolderScanner::eventsFound, this, &CSonviraDlg::OnScanEvents);
    connect(&m_scanner, &CFolderScanner::finished, this, &CSonviraDlg::scanFinished);
    auto* songInfo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
    songInfo->setObjectName(QStringLiteral("songInfoShortcut"));
    connect(songInfo, &QShortcut::activated, this, &CSonviraDlg::OnSongInfo);
}

void CSonviraDlg::RunPopup(QMenu& popup)
{
    // The command runs once the popup has closed, as a command chosen from a menu always did.
    const QAction* chosen = popup.exec(QCursor::pos());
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
    default:
        break;
    }
}

void CSonviraDlg::OnAdd()
{
    if (m_addButton->text() == kAddText) {
        const auto menu = CPlaylistMenu::Create(this, false);
        RunPopup(*CPlaylistMenu::AddPopup(*menu));
        return;
    }
    // The button reads "停！": this click is the stop request.
    m_addButton->setText(kAddText);
    setWindowTitle(kAppTitle);
    m_bScanning = 0;
    m_scanner.RequestStop();
}

void CSonviraDlg::OnAddFile()
{
    const QString path = Prompts().OpenFile(this, MusicTypes::DialogFilter(),
                                            QStringLiteral("*.mp3"), QStringLiteral("mp3"));
    if (path.isEmpty())
        return;
    AddSingleFile(path);
}

void CSonviraDlg::AddSingleFile(const QString& path)
{
    if (IsInPlaylist(path)) {
        Prompts().Message(this, QStringLiteral("孩纸。这首歌已在播放列表里了哈。。"),
                          QStringLiteral("澜岫叨语"));
        return;
    }
    AppendPaths({path});
}

void CSonviraDlg::AppendPaths(const QStringList& paths)
{
    AwaitPlaylist();
    bool added = false;
    for (const QString& path : paths)
        added = AppendIfNew(path) || added;
    if (added)
        FillList(m_arrPaths);
}

bool CSonviraDlg::AppendIfNew(const QString& path)
{
    // The path is turned into its stored form once, for both the look-up and the append.
    const CPathList::Key key(path);
    return AppendIfNew(key.Form());
}

bool CSonviraDlg::AppendIfNew(const CPathList::Stored& path)
{
    if (IsInPlaylist(path))
        return false;
    m_arrPaths.append(path);
    return true;
}

QAbstractItemView& CSonviraDlg::PlaylistView() const
{
    return *m_listSongs;
}

void CSonviraDlg::OnAddFolder()
{
    // One scan at a time: a second request while one runs is refused without a word.
    if (m_scanner.IsRunning())
        return;
    // No owner: the folder dialog does not belong to the player window.
    const QString folder = Prompts().ChooseFolder(nullptr, QStringLiteral("选择对话框"));
    if (!folder.isEmpty())
        StartFolderScan(folder);
}

bool CSonviraDlg::StartFolderScan(const QString& folder)
{
    AwaitPlaylist();
    if (m_scanner.IsRunning())
        return false;
    m_strScanFolder = folder;
    m_pathIndex.Sync(m_arrPaths);
    // The worker gets its own copy of the index, to pass over folders already in the
    // playlist; every found file is tested again here against the live playlist.
    if (!m_scanner.Start(m_strScanFolder, m_arrPaths, m_pathIndex))
        return false;
    m_bScanning = 1;
    setWindowTitle(kSearchingTitle);
    m_addButton->setText(kStopText);
    return true;
}

void CSonviraDlg::OnScanEvents(const ScanBatch& events)
{
    // Only the last title of a batch could ever be seen, so the window is told once.
    const QString* title = nullptr;
    bool enteredFolder = false;
    bool lastWasFile = false;
    const qsizetype firstAdded = m_arrPaths.size();
    for (qsizetype i = 0; i < events.size(); ++i) {
        switch (events.kinds.at(i)) {
        case ScanEvent::Kind::EnterFolder:
            title = &kSearchingTitle;
            enteredFolder = true;
            lastWasFile = false;
            break;
        case ScanEvent::Kind::LeaveFolder:
            title = &kAppTitle;
            lastWasFile = false;
            break;
        case ScanEvent::Kind::Found:
            if (AppendIfNew(events.paths.StoredAt(i)))
                lastWasFile = true;
            break;
        }
    }
    // Rows go after whatever the view shows, filter results included, numbered on from there.
    m_listModel->AppendPaths(m_arrPaths, firstAdded);
    if (enteredFolder)
        m_addButton->setText(kStopText);
    if (lastWasFile)
        setWindowTitle(AddedTitle(m_listModel->rowCount()));
    else if (title != nullptr)
        setWindowTitle(*title);
}

void CSonviraDlg::StopScan()
{
    m_scanner.Stop();
}

bool CSonviraDlg::IsScanRunning() const
{
    return m_scanner.IsRunning();
}

void CSonviraDlg::OnDelete()
{
    const auto menu = CPlaylistMenu::Create(this, false);
    RunPopup(*CPlaylistMenu::DeletePopup(*menu));
}

void CSonviraDlg::RemoveEntry(const QString& path)
{
    m_pathIndex.Sync(m_arrPaths);
    if (m_arrPaths.removeOne(path))
        m_pathIndex.Removed();
}

void CSonviraDlg::OnRemoveFromList()
{
    const int row = m_listSongs->currentIndex().row();
    if (row < 0)
        return;
    // The row's own path, not its position: the view may show filter results.
    const QString path = m_listModel->PathAt(row);
    m_listModel->RemoveRowAt(row);
    RemoveEntry(path);
    FillList(m_arrPaths);
}

void CSonviraDlg::OnDeleteFile()
{
    const int row = m_listSongs->currentIndex().row();
    if (row < 0)
        return;
    const QString path = m_listModel->PathAt(row);
    // The entry leaves the playlist before the question: No keeps the file, not the entry.
    RemoveEntry(path);
    m_listModel->RemoveRowAt(row);
    if (Prompts().AskYesNo(this, QStringLiteral("确认删除文件..."), QStringLiteral("Really??"),
                           IPrompts::Icon::Question)) {
        // A file that cannot go (no rights, already gone) is not reported.
        FileName::Remove(path);
    }
}

void CSonviraDlg::OnClear()
{
    m_listModel->Clear();
    m_arrPaths.clear();
    m_pathIndex.Clear();
}

void CSonviraDlg::OnRclickSongList()
{
    const auto menu = CPlaylistMenu::Create(this, true);
    RunPopup(*menu);
}

void CSonviraDlg::OnOpenFileLocation()
{
    const int row = m_listSongs->currentIndex().row();
    if (row < 0 || m_options.fileManager == nullptr)
        return;
    m_options.fileManager->ShowItem(m_listModel->PathAt(row));
}

void CSonviraDlg::OnChangeFilter()
{
    m_arrFiltered = CPathFilter::Apply(m_arrPaths, m_filterEdit->text());
    FillList(m_arrFiltered);
}

void CSonviraDlg::RemoveMissingEntries()
{
    AwaitPlaylist();
    // Each row shown is looked at once; a missing file takes the first equal entry with it.
    // Counting first and removing in one pass keeps a long list linear.
    QHash<QString, int> toRemove;
    for (int row = 0; row < m_listModel->rowCount(); ++row) {
        const QString path = m_listModel->PathAt(row);
        if (!FileName::Exists(path))
            ++toRemove[path];
    }
    if (toRemove.isEmpty())
        return;
    CPathList kept;
    for (const QString& path : m_arrPaths) {
        const auto it = toRemove.find(path);
        if (it != toRemove.end() && it.value() > 0) {
            --it.value();
            continue;
        }
        kept.append(path);
    }
    kept.squeeze();
    m_arrPaths = std::move(kept);
    m_pathIndex.Rebuild(m_arrPaths);
    FillList(m_arrPaths);
}
