/*
 * Pins the playlist popup by flattening one menu level at a time into strings and comparing them
 * with literal lists, so that text, order and command number are checked together. Sub-menus are
 * only marked in their parent's list and are flattened by a call of their own. No window is
 * needed, as the menus are created without a parent and inspected without being shown.
 */
#include "app/CPlaylistMenu.h"

#include <gtest/gtest.h>

namespace
{

// "text=command" for items, "text>" for sub-menus, in menu order.
QStringList Items(const QMenu& menu)
{
    QStringList out;
    for (const QAction* a : menu.actions()) {
        if (a->menu() != nullptr)
            out << a->text() + QLatin1Char('>');
        else
            out << a->text() + QLatin1Char('=') + QString::number(CPlaylistMenu::CommandOf(a));
    }
    return out;
}

TEST(PlaylistMenu, WholePopupInOrder)
{
    const auto menu = CPlaylistMenu::Create(nullptr, false);
    EXPECT_EQ(Items(*menu),
              (QStringList{"添加>", "删除>", "播了个放=32777", "检测下下>", "打开文件位置=32780"}));
    const QList<QAction*> top = menu->actions();
    // Fatal on a mismatch, because the next line indexes the fourth entry.
    ASSERT_EQ(top.size(), 5);
    EXPECT_EQ(Items(*top[3]->menu()), QStringList{"删除无效列表=32779"});
    for (const QAction* a : top)
        EXPECT_TRUE(a->isEnabled());
}

TEST(PlaylistMenu, AddAndDeletePopupsHoldTheirTwoCommands)
{
    const auto menu = CPlaylistMenu::Create(nullptr, false);
    QMenu* add = CPlaylistMenu::AddPopup(*menu);
    QMenu* del = CPlaylistMenu::DeletePopup(*menu);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(Items(*add), (QStringList{"添加单个文件=32773", "添加文佳夹=32774"}));
    EXPECT_EQ(Items(*del), (QStringList{"从列表中删除=32775", "物理删除文件=32776"}));
    EXPECT_EQ(menu->actions()[0]->menu(), add);
    EXPECT_EQ(menu->actions()[1]->menu(), del);
}

TEST(PlaylistMenu, SongInfoThenTheListsOfOtherProgramsAndUndoClearWhenAskedFor)
{
    for (const bool canUndo : {false, true}) {
        const auto menu = CPlaylistMenu::Create(nullptr, true, canUndo);
        const QStringList items = Items(*menu);
        // The separator is an action too: with empty text and command 0 it comes out as "=0".
        EXPECT_EQ(items.mid(5), (QStringList{"歌曲信息...=1017", "=0", "导入播放列表...=32781",
                                             "导出播放列表...=32782", "撤销清空=32783"}));
        EXPECT_EQ(menu->actions().last()->isEnabled(), canUndo);
    }
    // A null action gives 0, the same as a separator.
    EXPECT_EQ(CPlaylistMenu::CommandOf(nullptr), 0);
}

} // namespace
