/*
 * Builds the playlist popup and reads choices back from it. Each item's command number is stored
 * as the action's data, which CommandOf returns for the caller to run; sub-menus are found again
 * by object name. One table ties encoding commands to encodings, and serves both the building of
 * that sub-menu and the lookups.
 */
#include "app/CPlaylistMenu.h"

#include <algorithm>
#include <iterator>

namespace
{
QAction* AddItem(QMenu* menu, int command, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setData(command);
    action->setObjectName(QStringLiteral("command%1").arg(command));
    return action;
}

QMenu* AddSubMenu(QMenu* menu, const QString& name, const QString& text)
{
    QMenu* sub = menu->addMenu(text);
    sub->setObjectName(name);
    return sub;
}

struct EncodingItem
{
    int command;
    std::optional<TextEncoding> encoding;
    const char16_t* text;
};

constexpr EncodingItem kEncodingItems[] = {
    {CPlaylistMenu::SheetAuto, std::nullopt, u"自动"},
    {CPlaylistMenu::SheetGb18030, TextEncoding::Gb18030, u"GB18030"},
    {CPlaylistMenu::SheetBig5, TextEncoding::Big5, u"Big5"},
    {CPlaylistMenu::SheetShiftJis, TextEncoding::ShiftJis, u"Shift-JIS"},
    {CPlaylistMenu::SheetUtf8, TextEncoding::Utf8, u"UTF-8"},
    {CPlaylistMenu::SheetCp1252, TextEncoding::Cp1252, u"西文(cp1252)"},
};
} // namespace

// The caller owns the menu and must let it go before parent is destroyed, since a parent deletes
// its children too. Without withSongInfo the menu ends after the file location item, and
// canUndoClear has no effect.
std::unique_ptr<QMenu> CPlaylistMenu::Create(QWidget* parent, bool withSongInfo, bool canUndoClear)
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("list"), parent);
    menu->setObjectName(QStringLiteral("playlistMenu"));

    QMenu* add = AddSubMenu(menu.get(), QStringLiteral("addPopup"), QStringLiteral("添加"));
    AddItem(add, AddFile, QStringLiteral("添加单个文件"));
    AddItem(add, AddFolder, QStringLiteral("添加文佳夹"));

    QMenu* del = AddSubMenu(menu.get(), QStringLiteral("deletePopup"), QStringLiteral("删除"));
    AddItem(del, RemoveFromList, QStringLiteral("从列表中删除"));
    AddItem(del, DeleteFile, QStringLiteral("物理删除文件"));

    AddItem(menu.get(), PlaySelected, QStringLiteral("播了个放"));

    QMenu* check = AddSubMenu(menu.get(), QStringLiteral("checkPopup"), QStringLiteral("检测下下"));
    AddItem(check, RemoveMissing, QStringLiteral("删除无效列表"));

    AddItem(menu.get(), OpenFileLocation, QStringLiteral("打开文件位置"));
    if (!withSongInfo)
        return menu;
    AddItem(menu.get(), SongInfo, QStringLiteral("歌曲信息..."));
    menu->addSeparator();
    AddItem(menu.get(), ImportList, QStringLiteral("导入播放列表..."));
    AddItem(menu.get(), ExportList, QStringLiteral("导出播放列表..."));
    AddItem(menu.get(), UndoClear, QStringLiteral("撤销清空"))->setEnabled(canUndoClear);
    return menu;
}

QMenu* CPlaylistMenu::AddPopup(QMenu& menu)
{
    // Create makes the sub-menu a direct child of the popup, so the search need not go deeper; a
    // menu without one gives null.
    return menu.findChild<QMenu*>(QStringLiteral("addPopup"), Qt::FindDirectChildrenOnly);
}

QMenu* CPlaylistMenu::DeletePopup(QMenu& menu)
{
    return menu.findChild<QMenu*>(QStringLiteral("deletePopup"), Qt::FindDirectChildrenOnly);
}

int CPlaylistMenu::CommandOf(const QAction* action)
{
    // An action without data, such as a sub-menu's own entry or a separator, also gives 0, as an
    // invalid QVariant converts to 0.
    return action != nullptr ? action->data().toInt() : 0;
}

QMenu* CPlaylistMenu::AddEncodingPopup(QMenu& menu, std::optional<TextEncoding> current)
{
    menu.addSeparator();
    QMenu* popup = AddSubMenu(&menu, QStringLiteral("encodingPopup"), QStringLiteral("文本编码"));
    for (const EncodingItem& item : kEncodingItems) {
        QAction* action = AddItem(popup, item.command, QString::fromUtf16(item.text));
        action->setCheckable(true);
        // Two empty optionals compare equal, so a null current checks 自动; with Big5 only the item
        // of command 32792 is checked.
        action->setChecked(item.encoding == current);
    }
    return popup;
}

bool CPlaylistMenu::IsEncodingCommand(int command)
{
    return std::any_of(std::begin(kEncodingItems), std::end(kEncodingItems),
                       [command](const EncodingItem& item) { return item.command == command; });
}

std::optional<TextEncoding> CPlaylistMenu::EncodingOf(int command)
{
    for (const EncodingItem& item : kEncodingItems) {
        if (item.command == command)
            return item.encoding;
    }
    // Null stands both for SheetAuto and for a command not in the table, so IsEncodingCommand has
    // to tell them apart: 32793 gives ShiftJis, while 32790 and 32773 both give null.
    return std::nullopt;
}
