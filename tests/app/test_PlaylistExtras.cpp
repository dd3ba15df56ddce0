// What the list offers beyond its own commands: the song playing marked with its length,
// other programs' playlists in and out, and a clear taken back.
#include "PlaylistWindowFixture.h"

#include "playlist/CForeignPlaylist.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Rows here are rows of the model behind the table, so once a filter is set, row 0 is the first
// match and not the first song of the player's list.
class PlaylistExtras : public PlaylistWindowTest
{
protected:
    QString Cell(int row, int column) const
    {
        return Seam(*dlg).m_listModel->index(row, column).data().toString();
    }
    // A row that supplies no font yields a default QFont, so an unmarked row counts as not bold
    // without any special case.
    bool IsBold(int row) const
    {
        return Seam(*dlg)
            .m_listModel->index(row, CPlaylistModel::ColumnName)
            .data(Qt::FontRole)
            .value<QFont>()
            .bold();
    }
};

TEST_F(PlaylistExtras, ThePlayingRowIsMarkedShowsItsLengthAndIsScrolledTo)
{
    Start();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    const QString three = TestMedia::Tone(QStringLiteral("wav"), 3, 440);
    const QString two = TestMedia::Tone(QStringLiteral("wav"), 2, 660);
    QStringList list;
    // These forty entries push the two real songs down to rows 40 and 41, so that the scroll check
    // below starts from a playing row far from the top.
    for (int i = 0; i < 40; ++i)
        list << QStringLiteral("/m/%1.mp3").arg(i);
    list << three << two;
    SetPlaylist(list);
    const QAbstractItemModel* model = Seam(*dlg).m_listModel;
    EXPECT_EQ(model->headerData(CPlaylistModel::ColumnLength, Qt::Horizontal).toString(),
              QStringLiteral("时长"));

    dlg->PlaySong(three);
    // The number column counts from one and carries the mark in front, so row 40 reads 41 after
    // the mark.
    EXPECT_EQ(Cell(40, CPlaylistModel::ColumnNumber), QStringLiteral("▶ 41"));
    EXPECT_TRUE(IsBold(40));
    EXPECT_FALSE(IsBold(41));
    EXPECT_EQ(Cell(40, CPlaylistModel::ColumnLength), QStringLiteral("00:03"));
    EXPECT_EQ(Cell(41, CPlaylistModel::ColumnLength), QString()) << "not opened yet";
    QTableView* view = Seam(*dlg).m_listSongs;
    // Overlap is enough: a playing row only partly inside the viewport still passes.
    EXPECT_TRUE(view->viewport()->rect().intersects(
        view->visualRect(model->index(40, CPlaylistModel::ColumnNumber))));

    // Moving to another song has to take the mark and the bold font off the old row as well as set
    // them on the new one.
    dlg->PlaySong(two);
    EXPECT_EQ(Cell(40, CPlaylistModel::ColumnNumber), QStringLiteral("41"));
    EXPECT_FALSE(IsBold(40));
    EXPECT_EQ(Cell(41, CPlaylistModel::ColumnNumber), QStringLiteral("▶ 42"));
    // Known lengths stay through a refill, the filter's too.
    Seam(*dlg).m_filterEdit->setText(QStringLiteral(".wav"));
    // Only the two tones match the filter, so the former rows 40 and 41 are now rows 0 and 1.
    EXPECT_EQ(Cell(0, CPlaylistModel::ColumnLength), QStringLiteral("00:03"));
    EXPECT_EQ(Cell(1, CPlaylistModel::ColumnLength), QStringLiteral("00:02"));

    dlg->OnStop();
    EXPECT_FALSE(IsBold(1));
    // The second song was number 42 in the full list; under the filter the numbers follow the rows
    // shown, so it reads 2, and stopping leaves the bare number.
    EXPECT_EQ(Cell(1, CPlaylistModel::ColumnNumber), QStringLiteral("2"));
}

TEST_F(PlaylistExtras, UndoClearBringsTheListBackUntilTheListChanges)
{
    Start();
    const QStringList list{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")};
    SetPlaylist(list);
    {
        // The probe must exist before the signal is emitted, as it records the popup that the
        // signal opens.
        PopupProbe probe;
        emit Seam(*dlg).m_listSongs->customContextMenuRequested(QPoint(-1, -1));
        ASSERT_TRUE(probe.seen);
        // Skips the five basic entries and the song information item; the empty string is the
        // separator that follows them.
        EXPECT_EQ(probe.items.mid(6),
                  (QStringList{"", "导入播放列表...", "导出播放列表...", "撤销清空"}));
    }
    Seam(*dlg).m_clearButton->click();
    EXPECT_TRUE(dlg->Player().Paths().isEmpty());
    {
        // Given a text, the probe also picks that item, which is how the undo runs here.
        PopupProbe probe(QStringLiteral("撤销清空"));
        emit Seam(*dlg).m_listSongs->customContextMenuRequested(QPoint(-1, -1));
        ASSERT_TRUE(probe.seen);
    }
    EXPECT_EQ(dlg->Player().Paths(), list);
    // The player's list and the rows on view are checked apart, because the undo has to restore
    // both.
    EXPECT_EQ(ShownPaths(), list);

    // Once anything is added after a clear, the emptied list is gone for good.
    Seam(*dlg).m_clearButton->click();
    dlg->Player().AppendPaths({QStringLiteral("/m/c.mp3")});
    EXPECT_FALSE(dlg->CanUndoClear());
    SelectRow(0);
    dlg->OnRemoveFromList();
    ASSERT_EQ(dlg->Player().Paths(), QStringList());
    // The list is empty again, but through a removal and not a clear, so the undo must find
    // nothing to bring back.
    dlg->OnUndoClear();
    EXPECT_TRUE(dlg->Player().Paths().isEmpty());
}

TEST_F(PlaylistExtras, ImportAddsTheListsSongsAndExportWritesTheWholeList)
{
    TempTree tree;
    const QString list = tree.Make(QStringLiteral("lists/old.pls"));
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first entry is relative to the folder of the .pls file: lists/ plus ../songs/a.mp3
        // gives songs/a.mp3 in the tree. The second is already in the player's list.
        file.write("[playlist]\nFile1=../songs/a.mp3\nFile2=/m/b.flac\nNumberOfEntries=2\n");
    }
    Start();
    SetPlaylist({QStringLiteral("/m/b.flac")});
    // The answer is queued before the menu item runs, since the import asks for its file while the
    // popup is being handled.
    prompts.filesToOpen.push_back(list);
    {
        PopupProbe probe(QStringLiteral("导入播放列表..."));
        emit Seam(*dlg).m_listSongs->customContextMenuRequested(QPoint(-1, -1));
        ASSERT_TRUE(probe.seen);
    }
    // The song already present keeps its place and is not added twice; only the new one goes to
    // the end.
    const QStringList all{QStringLiteral("/m/b.flac"), tree.Path(QStringLiteral("songs/a.mp3"))};
    EXPECT_EQ(dlg->Player().Paths(), all);
    EXPECT_EQ(ShownPaths(), all);

    const QString out = tree.Path(QStringLiteral("out.m3u8"));
    prompts.filesToSave.push_back(out);
    {
        PopupProbe probe(QStringLiteral("导出播放列表..."));
        emit Seam(*dlg).m_listSongs->customContextMenuRequested(QPoint(-1, -1));
        ASSERT_TRUE(probe.seen);
    }
    // Reading the export back must give the same paths in the same order, including the song that
    // was there before the import.
    EXPECT_EQ(CForeignPlaylist::Read(out), all);
    EXPECT_TRUE(prompts.messages.empty());
}
} // namespace
