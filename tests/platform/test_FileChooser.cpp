// The file chooser on names in GBK bytes, as an archive from Windows or an old FAT disk holds
// them: listed by their readable name, chosen by click, double-click, keyboard or typed name,
// and handed back as their very bytes.
#include "platform/CQtPrompts.h"

#include "base/FileName.h"
#include "platform/ChooserScript.h"
#include "support/TempDirTest.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// These bytes are not valid UTF-8, so a name that went through a plain UTF-8 conversion would lose
// them. The tests therefore compare answers after FileName::Encode, byte for byte, and use the
// readable forms below only for what the list shows or the user types.
const QByteArray kGbkSong("\xb0\xae\xc4\xe3.mp3"); // 爱你.mp3
const QByteArray kGbkFolder("\xd2\xf4\xc0\xd6");   // 音乐
const QString kSongShown = QStringLiteral("爱你.mp3");
const QString kFolderShown = QStringLiteral("音乐");
const QString kMusicFilter = QStringLiteral("音乐文件(*.mp3 *.wav)");

// Runs body on the first visible modal widget of type W, looked for as events pass.
template <typename W> void WhenModalOpens(std::function<void(W&)> body)
{
    // A modal box blocks the code that opens it, so the body is set up beforehand and run from the
    // event loop that turns while the box is open. The timer looks every 10 ms.
    auto* poll = new QTimer(qApp);
    // The lambda is not mutable, so the count sits behind a shared pointer, where it can still be
    // changed.
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, polls, body = std::move(body)] {
        auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        if (widget == nullptr || !widget->isVisible()) {
            // The first 999 misses just wait for the next tick; the 1000th, after about 10
            // seconds, records a failure and goes on to stop the timer.
            if (++*polls < 1000)
                return;
            ADD_FAILURE() << "the awaited box never opened";
        }
        // Stopped before the body runs, since the body may turn the event loop again and a second
        // timeout would run it twice. deleteLater keeps the timer, and with it the running lambda,
        // alive until control is back in the loop.
        poll->deleteLater();
        poll->stop();
        if (widget != nullptr)
            body(*widget);
    });
    poll->start(10);
}

class FileChooserTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The files are made through POSIX calls, which take bytes, so the folder's name is kept
        // in that form.
        m_dirBytes = FileName::Encode(Dir());
        MakeFile(m_dirBytes + '/' + kGbkSong);
        // An upper-case suffix and a file that is not music, for the filter to take and to leave
        // out.
        MakeFile(m_dirBytes + "/LOUD.MP3");
        MakeFile(m_dirBytes + "/notes.txt");
        ASSERT_EQ(::mkdir((m_dirBytes + '/' + kGbkFolder).constData(), 0755), 0);
    }

    static void MakeFile(const QByteArray& path)
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        ::close(fd);
    }

    // The list's row showing shown, selected as a click selects it.
    static QModelIndex Select(CFileChooser& chooser, const QString& shown)
    {
        QListView& list = ListOf(chooser);
        // The position in ShownNames serves as the model's row, so the two must keep the same
        // order.
        const int row = ShownNames(chooser).indexOf(shown);
        if (row < 0) {
            ADD_FAILURE() << "no row shows " << shown.toStdString();
            return {};
        }
        const QModelIndex index = list.model()->index(row, 0);
        // Without this a row below the visible part would have its centre outside the viewport,
        // and the click would miss it.
        list.scrollTo(index);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
        return index;
    }

    // Selects with a single click first, as a real double-click does. The position is worked out
    // again afterwards, because the click may have scrolled the list.
    static void DoubleClick(CFileChooser& chooser, const QString& shown)
    {
        const QModelIndex index = Select(chooser, shown);
        QListView& list = ListOf(chooser);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
    }

    static void ClickAccept(CFileChooser& chooser)
    {
        auto* button = chooser.findChild<QPushButton*>(QStringLiteral("acceptButton"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The prompt returns only when its chooser closes, so a choice that did not work is reported
    // and the chooser cancelled here; otherwise the test would hang instead of failing.
    static void RejectIfOpen(CFileChooser& chooser)
    {
        if (!chooser.isVisible())
            return;
        ADD_FAILURE() << "the chooser stayed open";
        chooser.reject();
    }

    QByteArray m_dirBytes;
    CQtPrompts m_prompts;
};
} // namespace

TEST_F(FileChooserTest, OpenFileListsGbkNamesReadablyAndOnlyMusicOfAnyLetterCase)
{
    QStringList shown;
    QString type;
    // Runs while OpenFile below is blocked, so the locals it captures by reference are still
    // alive.
    WhenChooserOpens([&](CFileChooser& chooser) {
        TypeFolder(chooser, Dir());
        shown = ShownNames(chooser);
        type = chooser.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        chooser.reject();
    });
    EXPECT_TRUE(m_prompts.OpenFile(nullptr, kMusicFilter).isEmpty());
    EXPECT_EQ(type, kMusicFilter);
    // The folder first, then the songs; notes.txt is not music.
    ASSERT_EQ(shown.size(), 3) << shown.join(u' ').toStdString();
    EXPECT_EQ(shown.first(), kFolderShown);
    // Compared as a set, because the order of the two songs is no part of the check; only the
    // folder's first place is.
    EXPECT_EQ(QSet<QString>(shown.begin() + 1, shown.end()),
              (QSet<QString>{QStringLiteral("LOUD.MP3"), kSongShown}));
}

TEST_F(FileChooserTest, ChoosingTheGbkSongHandsBackItsBytes)
{
    const struct
    {
        const char* way;
        std::function<void(CFileChooser&)> choose;
    } ways[] = {
        {"click, then 打开",
         [](CFileChooser& chooser) {
             Select(chooser, kSongShown);
             ClickAccept(chooser);
         }},
        {"double-click", [](CFileChooser& chooser) { DoubleClick(chooser, kSongShown); }},
        {"arrow keys to the row, then Enter",
         [](CFileChooser& chooser) {
             QListView& list = ListOf(chooser);
             list.setFocus();
             QTest::keyClick(&list, Qt::Key_Home);
             // The filter leaves three rows, the folder and two songs. Home goes to the first row,
             // so at most two steps down reach the song in either order, and the bound of three
             // keeps a missing row from looping for ever.
             for (int step = 0; step < 3 && list.currentIndex().data() != kSongShown; ++step)
                 QTest::keyClick(&list, Qt::Key_Down);
             QTest::keyClick(&list, Qt::Key_Return);
         }},
        {"its readable name typed, then Enter",
         [](CFileChooser& chooser) {
             auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
             // The text typed is the readable name, whose UTF-8 bytes name no file here. The
             // chooser has to match it to the listed entry to give back the GBK bytes checked
             // below.
             name->setText(kSongShown);
             QTest::keyClick(name, Qt::Key_Return);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        WhenChooserOpens([&](CFileChooser& chooser) {
            TypeFolder(chooser, Dir());
            way.choose(chooser);
            RejectIfOpen(chooser);
        });
        const QString chosen = m_prompts.OpenFile(nullptr, kMusicFilter);
        EXPECT_EQ(FileName::Encode(chosen), m_dirBytes + '/' + kGbkSong);
    }
}

TEST_F(FileChooserTest, TheFolderChooserHandsBackTheGbkSubfolder)
{
    const struct
    {
        const char* way;
        std::function<void(CFileChooser&)> choose;
    } ways[] = {
        {"selected, then 选择文件夹",
         [](CFileChooser& chooser) {
             Select(chooser, kFolderShown);
             ClickAccept(chooser);
         }},
        {"opened by a double-click, then 选择文件夹",
         [](CFileChooser& chooser) {
             // The double-click moves into the folder instead of choosing it, so the button then
             // has to hand back the folder the chooser stands in.
             DoubleClick(chooser, kFolderShown);
             ClickAccept(chooser);
         }},
        {"its path typed as shown, then 选择文件夹",
         [this](CFileChooser& chooser) {
             TypeFolder(chooser, Dir() + u'/' + kFolderShown);
             ClickAccept(chooser);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        QStringList shown;
        WhenChooserOpens([&](CFileChooser& chooser) {
            TypeFolder(chooser, Dir());
            // Read before the choice is made, since a double-click or a typed path changes what is
            // listed.
            shown = ShownNames(chooser);
            way.choose(chooser);
            RejectIfOpen(chooser);
        });
        const QString chosen = m_prompts.ChooseFolder(nullptr, QStringLiteral("选择对话框"));
        EXPECT_EQ(shown, QStringList{kFolderShown}) << "a folder chooser lists folders only";
        EXPECT_EQ(FileName::Encode(chosen), m_dirBytes + '/' + kGbkFolder);
    }
}

TEST_F(FileChooserTest, SavingInsideTheGbkFolderKeepsItsBytesAndAddsTheSuffix)
{
    WhenChooserOpens([&](CFileChooser& chooser) {
        TypeFolder(chooser, Dir());
        DoubleClick(chooser, kFolderShown);
        auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(QStringLiteral("歌单"));
        QTest::keyClick(name, Qt::Key_Return);
        RejectIfOpen(chooser);
    });
    const QString chosen = m_prompts.SaveFile(nullptr, QStringLiteral("M3U8 播放列表(*.m3u8)"),
                                              QStringLiteral("m3u8"));
    // The path mixes two encodings: the existing folder keeps its GBK bytes d2 f4 c0 d6, while the
    // new name is written as UTF-8 and gets the .m3u8 that was not typed.
    EXPECT_EQ(FileName::Encode(chosen),
              m_dirBytes + '/' + kGbkFolder + '/' + QByteArray("歌单.m3u8"));
}

TEST_F(FileChooserTest, SavingOverAnExistingFileAsksFirst)
{
    const struct
    {
        QMessageBox::StandardButton answer;
        bool replaced;
    } cases[] = {{QMessageBox::No, false}, {QMessageBox::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced ? "replace" : "keep");
        bool asked = false;
        const auto typeSong = [&](CFileChooser& chooser) {
            TypeFolder(chooser, Dir());
            auto* name = chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(kSongShown);
            // Armed before Enter asks for the save: the question is modal, so the code that opens
            // it does not go on until it is answered.
            WhenModalOpens<QMessageBox>([&](QMessageBox& box) {
                asked = box.text().contains(kSongShown);
                box.button(c.answer)->click();
                // Kept: the chooser comes back for another name, and is cancelled.
                if (!c.replaced)
                    WhenModalOpens<CFileChooser>([](CFileChooser& again) { again.reject(); });
            });
            QTest::keyClick(name, Qt::Key_Return);
        };
        WhenChooserOpens(typeSong);
        const QString chosen = m_prompts.SaveFile(nullptr, kMusicFilter, QStringLiteral("mp3"));
        EXPECT_TRUE(asked);
        // Yes must give the bytes of the file that is there, not a UTF-8 name beside it. No,
        // followed by cancelling the chooser, gives an empty name.
        EXPECT_EQ(FileName::Encode(chosen),
                  c.replaced ? m_dirBytes + '/' + kGbkSong : QByteArray());
    }
}
