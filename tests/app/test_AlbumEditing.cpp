// Editing the playlist where entries are tracks of an album image: a track stays while its
// image and sheet are there, and neither the delete command nor the song information dialog
// touches the image that the album's other tracks share.
#include "PlaylistWindowFixture.h"

#include "controls/CScrollStatic.h"
#include "lyrics/CDesktopLyrics.h"
#include "lyrics/CDesktopLyricsWindow.h"
#include "playlist/CTrackEntry.h"
#include "support/TestMedia.h"
#include "tag/CTextGuess.h"

#include <QLineEdit>
#include <QMenu>

namespace
{

class AlbumEditing : public PlaylistWindowTest
{
protected:
    void SetUp() override
    {
        m_image = m_tree.Make(QStringLiteral("专辑/专辑.flac"));
        m_sheet = m_tree.Make(QStringLiteral("专辑/专辑.cue"));
        QFile sheet(m_sheet);
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
        sheet.write(
            "TITLE \"范特西\"\nFILE \"专辑.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"爱在西元前\"\n"
            "INDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE \"双截棍\"\nINDEX 01 03:00:00\n");
        m_plain = m_tree.Make(QStringLiteral("a.mp3"));
        Start();
        SetPlaylist({m_plain, Track(1), Track(2)});
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString Track(int n) const { return CTrackEntry{m_image, m_sheet, n}.ToEntry(); }

    TempTree m_tree;
    QString m_image;
    QString m_sheet;
    QString m_plain;
};

TEST_F(AlbumEditing, RemoveMissingKeepsTracksWhileImageAndSheetAreThere)
{
    dlg->RemoveMissingEntries();
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{m_plain, Track(1), Track(2)}));
    QFile::remove(m_sheet);
    dlg->RemoveMissingEntries();
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{m_plain}));
}

TEST_F(AlbumEditing, RemoveMissingDropsTracksOfAGoneImage)
{
    QFile::remove(m_image);
    dlg->RemoveMissingEntries();
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{m_plain}));
}

TEST_F(AlbumEditing, DeletingATrackFromDiskIsRefusedNamingTheAlbum)
{
    prompts.yesNoAnswer = true;
    SelectRow(2);
    dlg->OnDeleteFile();
    EXPECT_TRUE(prompts.questions.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    const QString text = prompts.messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("《范特西》"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("02 双截棍"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("不能单独从磁盘删除"))) << text.toStdString();
    EXPECT_TRUE(QFile::exists(m_image));
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{m_plain, Track(1), Track(2)}));
}

TEST_F(AlbumEditing, SongInformationOfATrackLeavesTheImageAsItIs)
{
    const QByteArray before = Bytes(m_image);
    dlg->Player().SetSelected(Track(1));
    dlg->OnSongInfo();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("《范特西》")));
    EXPECT_EQ(Bytes(m_image), before);
}

// The title's open-file box given a sheet: the album's tracks join the list and the first one
// is the song opened, never the sheet itself.
TEST_F(AlbumEditing, ASheetOpenedFromTheTitleOpensItsFirstTrack)
{
    dlg->OnClear();
    prompts.filesToOpen = {m_sheet};
    dlg->OnTitleClicked();
    EXPECT_EQ(dlg->Player().Paths(), (QStringList{Track(1), Track(2)}));
    EXPECT_EQ(dlg->Player().CurrentPath(), Track(1));
}

// The filter box finds a track by the "NN 标题" its row shows, as well as by its paths.
TEST_F(AlbumEditing, TheFilterFindsATrackByItsShownText)
{
    const struct
    {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"双截棍", {Track(2)}},
        {"02 双截棍", {Track(2)}},
        {"爱在西元前", {Track(1)}},
        {"专辑.flac", {Track(1), Track(2)}},
        {"晴天", {}},
    };
    for (const auto& c : cases) {
        Seam(*dlg).m_filterEdit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(ShownPaths(), c.expected) << c.text;
    }
}

// Picks an item of the list popup's sub-menu 文本编码 as a user would, by the keys, once the
// popup is open; records the sub-menu's items and the one checked.
class EncodingChooser
{
public:
    explicit EncodingChooser(QString choose) : m_choose(std::move(choose)) { Arm(); }

    QStringList items;
    QString checked;

private:
    void Arm()
    {
        QTimer::singleShot(10, [this] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr || popup->objectName() != QStringLiteral("playlistMenu")) {
                if (++m_tries < 200)
                    Arm();
                return;
            }
            auto* sub = popup->findChild<QMenu*>(QStringLiteral("encodingPopup"));
            if (sub == nullptr) {
                popup->close();
                return;
            }
            QAction* chosen = nullptr;
            for (QAction* action : sub->actions()) {
                items << action->text();
                if (action->isChecked())
                    checked = action->text();
                if (action->text() == m_choose)
                    chosen = action;
            }
            popup->setActiveAction(sub->menuAction());
            QTest::keyClick(popup, Qt::Key_Right);
            if (chosen == nullptr || QApplication::activePopupWidget() != sub) {
                popup->close();
                return;
            }
            sub->setActiveAction(chosen);
            QTest::keyClick(sub, Qt::Key_Return);
        });
    }

    QString m_choose;
    int m_tries = 0;
};

// 文本编码 on a track's row reads its sheet in the encoding chosen: every track of that album
// is named anew, other rows stay, and the choice holds after a restart until 自动 is chosen.
TEST_F(AlbumEditing, AnEncodingChosenForATracksSheetRenamesTheAlbumsTracksAndIsKept)
{
    const auto name = [this](int row) {
        const QAbstractItemModel* model = Seam(*dlg).m_listSongs->model();
        return model->index(row, CPlaylistModel::ColumnName).data().toString();
    };
    const auto asGb18030 = [](const char* utf8) {
        return CTextGuess::Decode(QByteArray(utf8), TextEncoding::Gb18030);
    };
    const QString plain = name(0);
    ASSERT_EQ(name(2), QStringLiteral("02 双截棍"));
    QTableView* view = Seam(*dlg).m_listSongs;
    const QPoint trackRow = view->visualRect(view->model()->index(2, 1)).center();
    {
        EncodingChooser chooser(QStringLiteral("GB18030"));
        emit view->customContextMenuRequested(trackRow);
        EXPECT_EQ(chooser.items,
                  (QStringList{"自动", "GB18030", "Big5", "Shift-JIS", "UTF-8", "西文(cp1252)"}));
        EXPECT_EQ(chooser.checked, QStringLiteral("自动"));
    }
    EXPECT_EQ(name(1), QStringLiteral("01 ") + asGb18030("爱在西元前"));
    EXPECT_EQ(name(2), QStringLiteral("02 ") + asGb18030("双截棍"));
    EXPECT_EQ(name(0), plain);
    EXPECT_EQ(dlg->Player().SongName(Track(2)), QStringLiteral("02 ") + asGb18030("双截棍"));

    dlg.reset();
    Start();
    SetPlaylist({m_plain, Track(1), Track(2)});
    EXPECT_EQ(name(1), QStringLiteral("01 ") + asGb18030("爱在西元前"));
    view = Seam(*dlg).m_listSongs;
    {
        EncodingChooser chooser(QStringLiteral("自动"));
        emit view->customContextMenuRequested(trackRow);
        EXPECT_EQ(chooser.checked, QStringLiteral("GB18030"));
    }
    EXPECT_EQ(name(1), QStringLiteral("01 爱在西元前"));
    dlg.reset();
    Start();
    SetPlaylist({m_plain, Track(1), Track(2)});
    EXPECT_EQ(name(2), QStringLiteral("02 双截棍"));
}

// The track that plays is named anew at once: the title label and the desktop lyrics' heading
// follow the encoding chosen for its sheet.
TEST_F(AlbumEditing, ThePlayingTracksTitleAndLyricsHeadingFollowTheEncodingChosen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TestMedia::AlbumImage album;
    ASSERT_TRUE(TestMedia::WriteAlbum(
        folder.path(), 3.0,
        "FILE \"专辑.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"晴天\"\nINDEX 01 00:00:00\n", &album));
    const QString& sheet = album.sheet;
    const QString track = CTrackEntry{album.image, sheet, 1}.ToEntry();
    SetPlaylist({track});
    Seam(*dlg).m_lyrics->SetShown(true);
    const CDesktopLyricsWindow& lyrics = *Seam(*dlg).m_lyrics->Window();
    ASSERT_TRUE(dlg->Player().PlaySong(track));
    EXPECT_EQ(Seam(*dlg).m_titleLabel->Text(), QStringLiteral("01 晴天"));
    EXPECT_EQ(lyrics.RowText(0), QStringLiteral("晴天"));

    dlg->Player().SetSheetEncoding(sheet, TextEncoding::Gb18030);
    const QString misread = CTextGuess::Decode(QByteArray("晴天"), TextEncoding::Gb18030);
    EXPECT_EQ(Seam(*dlg).m_titleLabel->Text(), QStringLiteral("01 ") + misread);
    EXPECT_EQ(lyrics.RowText(0), misread);
    dlg->Player().Stop();
}

TEST_F(AlbumEditing, OpenFileLocationShowsTheImage)
{
    SelectRow(1);
    dlg->OnOpenFileLocation();
    EXPECT_EQ(files.shown, (QStringList{m_image}));
}

} // namespace
