/*
 * Runs the editing commands of the playlist window through its buttons, popups and slots. Most
 * tests compare two things that can differ: the player's full list of paths and the rows on show,
 * which a filter narrows. Commands act on the row on show, so its song must be found again in the
 * full list. File dialogs and questions are answered by the fixture's prompts, whose answers must
 * be set before the command runs; popup and modal probes likewise must exist before the call that
 * opens what they catch.
 */
#include "PlaylistWindowFixture.h"

#include "support/TestMedia.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace
{

const QString kDuplicate = QStringLiteral("孩纸。这首歌已在播放列表里了哈。。");

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class PlaylistEditing : public PlaylistWindowTest
{
};

TEST_F(PlaylistEditing, AddButtonPopupHoldsTheTwoAddCommands)
{
    Start();
    // Created before the click because the result is tested as soon as click() returns: the popup
    // has to be caught while the click is still running.
    PopupProbe probe;
    Seam(*dlg).m_addButton->click();
    ASSERT_TRUE(probe.seen);
    EXPECT_EQ(probe.items, (QStringList{"添加单个文件", "添加文佳夹"}));
}

TEST_F(PlaylistEditing, DeleteButtonPopupHoldsTheTwoDeleteCommands)
{
    Start();
    PopupProbe probe;
    Seam(*dlg).m_deleteButton->click();
    ASSERT_TRUE(probe.seen);
    EXPECT_EQ(probe.items, (QStringList{"从列表中删除", "物理删除文件"}));
}

TEST_F(PlaylistEditing, ListPopupHoldsEveryCommandThenSongInfo)
{
    Start();
    PopupProbe probe;
    // Emitting the signal stands for a right-click at that point. The test has put no songs in the
    // list and chosen no row.
    emit Seam(*dlg).m_listSongs->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(probe.seen);
    EXPECT_EQ(probe.items,
              (QStringList{"添加>", "删除>", "播了个放", "检测下下>", "打开文件位置", "歌曲信息...",
                           "", "导入播放列表...", "导出播放列表...", "撤销清空"}));
    // Submenus are numbered by the place of their entry in the popup, so 0 is add, 1 is delete and
    // 3 is the check for missing files.
    EXPECT_EQ(probe.sub[0], (QStringList{"添加单个文件", "添加文佳夹"}));
    EXPECT_EQ(probe.sub[1], (QStringList{"从列表中删除", "物理删除文件"}));
    EXPECT_EQ(probe.sub[3], QStringList{"删除无效列表"});
}

TEST_F(PlaylistEditing, AddFileChosenFromThePopupIsAppendedAndTheFullListShown)
{
    Start();
    SetPlaylist({QStringLiteral("/m/Rock/a.mp3"), QStringLiteral("/m/Jazz/b.mp3")});
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("Jazz"));
    ASSERT_EQ(Rows(), Numbered({QStringLiteral("/m/Jazz/b.mp3")}));

    // Queues the answer for the next file dialog.
    prompts.filesToOpen.push_back(QStringLiteral("/m/Rock/c.wma"));
    PopupProbe probe(QStringLiteral("添加单个文件"));
    Seam(*dlg).m_addButton->click();
    ASSERT_TRUE(probe.seen);

    const QStringList all{QStringLiteral("/m/Rock/a.mp3"), QStringLiteral("/m/Jazz/b.mp3"),
                          QStringLiteral("/m/Rock/c.wma")};
    EXPECT_EQ(dlg->Player().Paths(), all);
    // Adding puts the full list back on show although the filter text stays in its box, so the new
    // song is seen even where the filter would hide it.
    EXPECT_EQ(Rows(), Numbered(all));
    EXPECT_EQ(Seam(*dlg).m_filterEdit->text(), QStringLiteral("Jazz"));
    // The opening text is five characters long. This and the next expectation vouch for the cut
    // below, which drops those five and the closing bracket to leave the bare patterns.
    EXPECT_TRUE(prompts.lastFilter.startsWith(QStringLiteral("音乐文件(")));
    EXPECT_TRUE(prompts.lastFilter.endsWith(QLatin1Char(')')));
    // The dialog's patterns, plain to read and matched as the dialog does (in either letter
    // case), take every type.
    const QStringList patterns =
        prompts.lastFilter.mid(5).chopped(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // One matching pattern is enough. The converted wildcard is anchored at both ends, so *.mp3
    // does not take a.mp3.txt.
    auto offered = [&](const QString& name) {
        for (const QString& p : patterns) {
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(name)
                    .hasMatch())
                return true;
        }
        return false;
    };
    for (const char* name : {"a.mp3", "a.wav", "a.wma", "A.MP3", "b.Wav", "c.flac", "d.ape",
                             "e.ogg", "f.opus", "g.m4a", "h.aac", "I.FLAC"})
        EXPECT_TRUE(offered(QString::fromLatin1(name))) << name;
    for (const char* name : {"a.txt", "a.mp3.txt", "cover.jpg"})
        EXPECT_FALSE(offered(QString::fromLatin1(name))) << name;
    // No sets such as [mM] in the text: the letter case is left to the dialog.
    EXPECT_FALSE(prompts.lastFilter.contains(QLatin1Char('['))) << prompts.lastFilter.toStdString();
    EXPECT_EQ(prompts.lastInitialName, QStringLiteral("*.mp3"));
    EXPECT_EQ(prompts.lastDefaultSuffix, QStringLiteral("mp3"));
}

TEST_F(PlaylistEditing, AddingADuplicateSaysSoAndChangesNothing)
{
    Start();
    const QStringList list{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")};
    SetPlaylist(list);
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("b"));

    // The filter hides this song, so the duplicate must be found in the full list and not among
    // the rows.
    prompts.filesToOpen.push_back(QStringLiteral("/m/a.mp3"));
    dlg->OnAddFile();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, kDuplicate);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("澜岫叨语"));
    EXPECT_EQ(dlg->Player().Paths(), list);
    // The view is left as it was: still the filter results.
    EXPECT_EQ(Rows(), Numbered({QStringLiteral("/m/b.mp3")}));

    // Another spelling of the same file is another path.
    prompts.filesToOpen.push_back(QStringLiteral("/m/A.mp3"));
    dlg->OnAddFile();
    // Still the one message from before: a name that differs only in letter case is added without
    // complaint, as the third entry.
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(dlg->Player().Paths().size(), 3);
}

TEST_F(PlaylistEditing, CancelledAddFileDoesNothing)
{
    Start();
    SetPlaylist({QStringLiteral("/m/a.mp3")});
    // No file was queued for the dialog, which stands for a cancelled one.
    dlg->OnAddFile();
    EXPECT_EQ(dlg->Player().Paths(), QStringList{QStringLiteral("/m/a.mp3")});
    EXPECT_TRUE(prompts.messages.empty());
}

// After every kind of edit the duplicate test must still answer as a walk over the list.
TEST_F(PlaylistEditing, DuplicateTestFollowsEveryEdit)
{
    Start();
    const QString a = QStringLiteral("/m/a.mp3");
    const QString b = QStringLiteral("/m/b.mp3");
    // A list set as a whole may hold a path twice, unlike one built by adding single files.
    SetPlaylist({a, b, a});
    // The answer is 1 for two entries as well: it says whether the path is there, not how often.
    EXPECT_EQ(dlg->Player().IsInPlaylist(a), 1);

    SelectRow(0);
    dlg->OnRemoveFromList(); // one of the two a's
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{b, a}));
    // The other entry is still there. A lookup that simply dropped the path at the first removal
    // would answer 0 here.
    EXPECT_EQ(dlg->Player().IsInPlaylist(a), 1);
    SelectRow(1);
    dlg->OnRemoveFromList();
    EXPECT_EQ(dlg->Player().IsInPlaylist(a), 0);
    // Must be accepted, since the last entry of this path has just gone; a stale lookup would take
    // it for a duplicate.
    dlg->Player().AddSingleFile(a);
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{b, a}));

    SelectRow(0);
    dlg->OnDeleteFile(); // No: the entry goes, the (missing) file stays
    EXPECT_EQ(dlg->Player().IsInPlaylist(b), 0);

    dlg->OnClear();
    EXPECT_EQ(dlg->Player().IsInPlaylist(a), 0);
    dlg->Player().AddSingleFile(a);
    EXPECT_EQ(dlg->Player().IsInPlaylist(a), 1);
    // Both additions came after their path had left the list, so neither may have raised the
    // duplicate message.
    EXPECT_TRUE(prompts.messages.empty());

    // A list put in place of the old one is picked up as well.
    dlg->Player().SetPaths(QStringList{b});
    EXPECT_EQ(dlg->Player().IsInPlaylist(a), 0);
    EXPECT_EQ(dlg->Player().IsInPlaylist(b), 1);
}

TEST_F(PlaylistEditing, RemoveWithAFilterOnShowRemovesThatRowsSong)
{
    Start();
    const QStringList list{QStringLiteral("/m/Rock/1.mp3"), QStringLiteral("/m/Jazz/2.mp3"),
                           QStringLiteral("/m/Rock/3.mp3"), QStringLiteral("/m/Jazz/4.mp3")};
    SetPlaylist(list);
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("Jazz"));
    SelectRow(1); // /m/Jazz/4.mp3, while row 1 of the full list is /m/Jazz/2.mp3
    dlg->OnRemoveFromList();
    const QStringList left{QStringLiteral("/m/Rock/1.mp3"), QStringLiteral("/m/Jazz/2.mp3"),
                           QStringLiteral("/m/Rock/3.mp3")};
    EXPECT_EQ(dlg->Player().Paths(), left);
    // Removing from the list brings the full list back on show, numbered afresh, while the filter
    // text stays.
    EXPECT_EQ(Rows(), Numbered(left));
    EXPECT_EQ(Seam(*dlg).m_filterEdit->text(), QStringLiteral("Jazz"));
}

TEST_F(PlaylistEditing, CommandsOnTheSelectedRowDoNothingWithoutOne)
{
    Start();
    // The file really exists and the answer is set to yes below, so a delete that acted without a
    // selected row would be seen on the disk.
    TempTree tree{"a.mp3"};
    const QStringList list{tree.Path(QStringLiteral("a.mp3"))};
    SetPlaylist(list);
    prompts.yesNoAnswer = true;
    dlg->OnRemoveFromList();
    dlg->OnDeleteFile();
    dlg->OnOpenFileLocation();
    EXPECT_EQ(dlg->Player().Paths(), list);
    EXPECT_EQ(Rows(), Numbered(list));
    // Without a row the question must not even be asked.
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(files.shown.isEmpty());
    EXPECT_TRUE(QFile::exists(list[0]));
}

TEST_F(PlaylistEditing, DeleteFileAnsweredNoKeepsTheFileButNotTheEntry)
{
    Start();
    TempTree tree{"a.mp3", "b.mp3", "c.mp3"};
    const QString a = tree.Path(QStringLiteral("a.mp3"));
    const QString b = tree.Path(QStringLiteral("b.mp3"));
    const QString c = tree.Path(QStringLiteral("c.mp3"));
    SetPlaylist({a, b, c});
    SelectRow(1);
    // No refers to the file alone: the entry leaves the list either way.
    prompts.yesNoAnswer = false;
    dlg->OnDeleteFile();

    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, QStringLiteral("确认删除文件..."));
    EXPECT_EQ(prompts.questions[0].caption, QStringLiteral("Really??"));
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{a, c}));
    // Not refilled: the row below keeps its number.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1 ") + a, QStringLiteral("3 ") + c}));
}

TEST_F(PlaylistEditing, DeleteFileAnsweredYesWithAFilterOnShowDeletesThatRowsFile)
{
    Start();
    TempTree tree{"Rock/1.mp3", "Jazz/2.mp3", "Rock/3.mp3", "Jazz/4.mp3"};
    QStringList list;
    for (const char* name : {"Rock/1.mp3", "Jazz/2.mp3", "Rock/3.mp3", "Jazz/4.mp3"})
        list << tree.Path(QString::fromUtf8(name));
    SetPlaylist(list);
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("Jazz"));
    // Row 1 on show is Jazz/4.mp3, the fourth path; row 1 of the full list is Jazz/2.mp3. Taking
    // the row number for a list index would delete the wrong file.
    SelectRow(1);
    prompts.yesNoAnswer = true;
    dlg->OnDeleteFile();

    // The disk is checked for all four files, as a mix-up of rows would lose a song for good.
    EXPECT_FALSE(QFile::exists(list[3]));
    for (int i : {0, 1, 2})
        EXPECT_TRUE(QFile::exists(list[i]));
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{list[0], list[1], list[2]}));
    // The other filter results stay on show.
    EXPECT_EQ(Rows(), Numbered({list[1]}));
}

TEST_F(PlaylistEditing, DeleteFileThatCannotBeDeletedStillLeavesThePlaylist)
{
    Start();
    // A folder with a music name and a file inside it; the file must outlive the command.
    TempTree tree{"x.mp3/inside.mp3"};
    const QString folder = tree.Path(QStringLiteral("x.mp3"));
    const QString gone = tree.Path(QStringLiteral("gone.mp3"));
    SetPlaylist({folder, gone});
    prompts.yesNoAnswer = true;
    SelectRow(0);
    dlg->OnDeleteFile(); // a folder is not a file to delete
    // Row 0 again: the folder's entry has gone, so the missing file has moved up.
    SelectRow(0);
    dlg->OnDeleteFile(); // already gone
    EXPECT_TRUE(dlg->Player().Paths().isEmpty());
    EXPECT_TRUE(QFile::exists(tree.Path(QStringLiteral("x.mp3/inside.mp3"))));
    // Neither failed deletion is reported; the entries just leave the list.
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PlaylistEditing, ClearEmptiesTheListButKeepsFilterSelectionAndTheSong)
{
    Start();
    const QString song = TestMedia::Tone(QStringLiteral("wav"), 3.0);
    SetPlaylist({song, QStringLiteral("/m/b.mp3")});
    SelectRow(0);
    dlg->OnPlaySelected();
    ASSERT_TRUE(dlg->Player().Device().IsOpen());
    // Not a letter alone: the temporary folder's random name may hold it too.
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("/m/b"));
    // The playing song is now hidden by the filter, and clearing must still take it out along with
    // the row on show.
    ASSERT_EQ(ShownPaths(), QStringList{QStringLiteral("/m/b.mp3")});

    Seam(*dlg).m_clearButton->click();
    EXPECT_TRUE(dlg->Player().Paths().isEmpty());
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(Seam(*dlg).m_filterEdit->text(), QStringLiteral("/m/b"));
    // The selected song is kept apart from the list, so it and the playback outlive the entry they
    // came from.
    EXPECT_EQ(dlg->Player().Selected(), song);
    EXPECT_TRUE(dlg->Player().Device().IsOpen());
    EXPECT_FALSE(dlg->Player().Device().IsPaused());
    EXPECT_TRUE(dlg->Player().IsPlaying());

    dlg->OnClear(); // an empty list: nothing to see, nothing breaks
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(PlaylistEditing, FilterIsCaseSensitiveOverTheWholePathNumberedFromOne)
{
    Start();
    const QStringList list{QStringLiteral("/m/Rock/one.mp3"), QStringLiteral("/m/pop/rock.mp3"),
                           QStringLiteral("/m/Rock/two.mp3"), QStringLiteral("/m/周杰伦/晴天.mp3")};
    SetPlaylist(list);
    struct Case
    {
        QString text;
        QStringList expected;
    };
    // "Rock" finds two songs by their folder, "rock" a third by its file name, and "ROCK" none.
    // The empty text comes last and must bring every row back after the narrower filters.
    const Case cases[] = {
        {QStringLiteral("Rock"), {list[0], list[2]}},
        {QStringLiteral("rock"), {list[1]}},
        {QStringLiteral("ROCK"), {}},
        {QStringLiteral("/Rock/"), {list[0], list[2]}},
        {QStringLiteral("周杰伦"), {list[3]}},
        {QString(), list},
    };
    for (const Case& c : cases) {
        Seam(*dlg).m_filterEdit->setText(c.text);
        // Rows are numbered by their place on show: the third path of the list appears as 2 under
        // "Rock".
        EXPECT_EQ(Rows(), Numbered(c.expected)) << c.text.toStdString();
        EXPECT_EQ(ShownPaths(), c.expected) << c.text.toStdString();
        // Filtering changes only the view, so the player's list must be whole after each text.
        EXPECT_EQ(dlg->Player().Paths(), list);
    }
}

TEST_F(PlaylistEditing, OpenFileLocationShowsTheSelectedRowsFile)
{
    Start();
    // Spaces, both kinds of quotes and a folder that looks like a command option must come through
    // unchanged.
    const QStringList list{QStringLiteral("/m/my music/a b.mp3"),
                           QStringLiteral("/m/-rf/\"q\" 'x'.mp3")};
    SetPlaylist(list);
    SelectRow(0);
    // The right-click makes its row the one the command acts on.
    QTableView* view = Seam(*dlg).m_listSongs;
    PopupProbe probe(QStringLiteral("打开文件位置"));
    // Row 0 is selected at this moment. The click lands in the middle of row 1, so showing the
    // second path proves that the row under the pointer was taken.
    emit view->customContextMenuRequested(view->visualRect(view->model()->index(1, 1)).center());
    ASSERT_TRUE(probe.seen);
    EXPECT_EQ(files.shown, QStringList{list[1]});
    SelectRow(0);
    dlg->OnOpenFileLocation();
    // The second path followed by the first, in the order of the two commands.
    EXPECT_EQ(files.shown, list.mid(1) + list.mid(0, 1));
}

TEST_F(PlaylistEditing, RemoveMissingEntriesDropsRowsWhoseFileIsGone)
{
    Start();
    TempTree tree{"here1.mp3", "here2.mp3"};
    const QString here1 = tree.Path(QStringLiteral("here1.mp3"));
    const QString here2 = tree.Path(QStringLiteral("here2.mp3"));
    const QString gone = tree.Path(QStringLiteral("gone.mp3"));
    // A loaded list may hold the missing path twice; each row takes one entry with it.
    SetPlaylist({gone, here1, gone, here2});
    dlg->RemoveMissingEntries();
    // Both entries of the missing path go, and the files that exist keep their order.
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{here1, here2}));
    EXPECT_EQ(Rows(), Numbered({here1, here2}));
    EXPECT_EQ(dlg->Player().IsInPlaylist(gone), 0);
}

TEST_F(PlaylistEditing, RemoveMissingEntriesLooksOnlyAtTheRowsOnShow)
{
    Start();
    // An empty folder, so neither path below it exists.
    TempTree tree{};
    const QString goneRock = tree.Path(QStringLiteral("Rock/gone.mp3"));
    const QString goneJazz = tree.Path(QStringLiteral("Jazz/gone.mp3"));
    SetPlaylist({goneRock, goneJazz});
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("Jazz"));
    dlg->RemoveMissingEntries();
    // The Rock file is missing too, but the filter hid its row, so its entry stays.
    EXPECT_EQ(dlg->Player().Paths(), QStringList{goneRock});
}

// Waits for the next modal dialog, notes its class and closes it.
struct ModalProbe
{
    ModalProbe() { Arm(); }
    // Looks every 10 ms and gives up after 200 looks, about two seconds; className then stays
    // empty and the comparison in the test fails instead of hanging.
    void Arm()
    {
        // The timer fires inside the dialog's own event loop, while the call that opened it has
        // not yet returned. The callback uses this, so the probe must stay alive as long as a look
        // is pending.
        QTimer::singleShot(10, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                if (++tries < 200)
                    Arm();
                return;
            }
            className = QString::fromLatin1(modal->metaObject()->className());
            // Ends the dialog's loop, without which the call that opened it would not return to
            // the test.
            modal->close();
        });
    }
    QString className;
    int tries = 0;
};

TEST_F(PlaylistEditing, SongInfoFromTheListPopup)
{
    Start();
    SetPlaylist({QStringLiteral("/m/a.mp3")});
    SelectRow(0);
    // Armed before the popup opens. A popup is not the active modal widget, so the probe keeps
    // looking until the dialog itself is up.
    ModalProbe modal;
    PopupProbe probe(QStringLiteral("歌曲信息..."));
    emit Seam(*dlg).m_listSongs->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(probe.seen);
    // Filled in by now, because the emit above returns only after the dialog has been closed.
    EXPECT_EQ(modal.className, QStringLiteral("CInfoDlg"));
}

TEST_F(PlaylistEditing, SongInfoFromCtrlI)
{
    Start();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    // The key is sent only once the window is active, as shortcuts are not delivered to an
    // inactive one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    ModalProbe modal;
    QTest::keyClick(dlg.get(), Qt::Key_I, Qt::ControlModifier);
    // No row was selected in this test, and the shortcut must open the dialog all the same.
    EXPECT_EQ(modal.className, QStringLiteral("CInfoDlg"));
}

} // namespace
