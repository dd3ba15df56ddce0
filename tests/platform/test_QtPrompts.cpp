/*
 * Drives the dialogs of CQtPrompts from inside, with no user. A prompt blocks until its dialog
 * closes, so each test first queues a script, then calls the prompt, and afterwards checks what
 * the script saw or what the prompt returned. A script has to close the dialog even when it finds
 * something wrong, or the prompt would not return.
 */
#include "platform/CQtPrompts.h"

#include "platform/ChooserScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace
{
// Leaves an empty file, closed when the QFile goes out of scope. A failed ASSERT here ends only
// this helper, not the test that called it.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}
} // namespace

TEST(QtPrompts, OpenFileStartsWithTheGivenNameAndAddsTheDefaultSuffix)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Touch(dir.filePath(QStringLiteral("song.mp3")));
    Touch(dir.filePath(QStringLiteral("tune.wav")));
    const struct
    {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"song", "song.mp3"},     // no suffix typed: mp3 is added
        {"tune.wav", "tune.wav"}, // a suffix of its own is kept
    };
    CQtPrompts prompts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString initialText;
        WhenChooserOpens([&](CFileChooser& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                ADD_FAILURE() << "the dialog has no name box";
                dialog.reject();
                return;
            }
            // Taken before anything is typed, since the name box is overwritten below.
            initialText = name->text();
            TypeFolder(dialog, dir.path());
            name->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "Enter in the name box chose nothing";
                dialog.reject();
            }
        });
        const QString chosen =
            prompts.OpenFile(nullptr, QStringLiteral("音乐文件(*.mp3 *.wav *.wma)"),
                             QStringLiteral("*.mp3"), QStringLiteral("mp3"));
        EXPECT_EQ(initialText, QStringLiteral("*.mp3"));
        // Canonical paths make the comparison hold even if the temporary folder is reached through
        // a link. They are empty for files that do not exist, which is why both files were made
        // first: typing song must lead to the song.mp3 on disk.
        EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(),
                  QFileInfo(dir.filePath(QString::fromUtf8(c.chosen))).canonicalFilePath())
            << chosen.toStdString();
    }
}

TEST(QtPrompts, CancelledOpenFileGivesNothing)
{
    CQtPrompts prompts;
    WhenChooserOpens([](CFileChooser& dialog) { dialog.reject(); });
    EXPECT_TRUE(prompts.OpenFile(nullptr, QString(), QStringLiteral("*.mp3"), QStringLiteral("mp3"))
                    .isEmpty());
}

TEST(QtPrompts, ABoxIsWideEnoughForItsWholeCaption)
{
    CQtPrompts prompts;
    const QString caption = QStringLiteral("Really?? 真的要删除这个文件吗");
    int width = 0;
    // Fires once the event loop of the box turns, when AskYesNo is already blocking, so width is
    // still alive when the lambda writes to it.
    QTimer::singleShot(0, [&width] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            ADD_FAILURE() << "no box opened";
            return;
        }
        width = box->width();
        box->close();
    });
    prompts.AskYesNo(nullptr, QStringLiteral("删?"), caption);
    EXPECT_GE(width, CQtPrompts::CaptionWidth(caption));
    // Strictly greater: the width asked for has to leave room beyond the bare text in the box's
    // own font.
    EXPECT_GT(CQtPrompts::CaptionWidth(caption),
              QFontMetrics(QApplication::font("QMessageBox")).horizontalAdvance(caption));
}

TEST(QtPrompts, OpenFileShowsPlainPatternsAndMatchesThemInEitherCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Lower, upper and mixed case against lower-case patterns, and one name that matches none of
    // them.
    for (const char* name : {"a.mp3", "B.MP3", "c.Flac", "notes.txt"})
        Touch(dir.filePath(QString::fromLatin1(name)));
    QStringList shown;
    QString filter;
    WhenChooserOpens([&](CFileChooser& dialog) {
        // Without the combo box filter stays empty, and the comparison below reports it.
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            filter = types->currentText();
        TypeFolder(dialog, dir.path());
        shown = ShownNames(dialog);
        // Sorting makes the result independent of the list's order. QString compares by code unit,
        // so capitals come first and B.MP3 stands before a.mp3.
        shown.sort();
        dialog.reject();
    });
    CQtPrompts().OpenFile(nullptr, QStringLiteral("音乐 (*.mp3 *.flac)"));
    EXPECT_EQ(filter, QStringLiteral("音乐 (*.mp3 *.flac)"));
    EXPECT_EQ(shown, (QStringList{"B.MP3", "a.mp3", "c.Flac"}));
}
