#include "platform/CQtPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace
{
// Runs body on the file dialog once it is up; body accepts or rejects it.
void WhenFileDialogOpens(std::function<void(QFileDialog&)> body)
{
    QTimer::singleShot(0, [body] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog opened";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        body(*dialog);
    });
}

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
        WhenFileDialogOpens([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                ADD_FAILURE() << "the dialog has no name box";
                dialog.reject();
                return;
            }
            initialText = name->text();
            dialog.setDirectory(dir.path());
            name->setText(QString::fromUtf8(c.typed));
            // QFileDialog::accept checks the typed name; reached through QDialog, where it is
            // public.
            static_cast<QDialog&>(dialog).accept();
        });
        const QString chosen =
            prompts.OpenFile(nullptr, QStringLiteral("音乐文件(*.mp3 *.wav *.wma)"),
                             QStringLiteral("*.mp3"), QStringLiteral("mp3"));
        EXPECT_EQ(initialText, QStringLiteral("*.mp3"));
        EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(),
                  QFileInfo(dir.filePath(QString::fromUtf8(c.chosen))).canonicalFilePath())
            << chosen.toStdString();
    }
}

TEST(QtPrompts, CancelledOpenFileGivesNothing)
{
    CQtPrompts prompts;
    WhenFileDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(prompts.OpenFile(nullptr, QString(), QStringLiteral("*.mp3"), QStringLiteral("mp3"))
                    .isEmpty());
}

TEST(QtPrompts, ABoxIsWideEnoughForItsWholeCaption)
{
    CQtPrompts prompts;
    const QString caption = QStringLiteral("Really?? 真的要删除这个文件吗");
    int width = 0;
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
    EXPECT_GT(CQtPrompts::CaptionWidth(caption),
              QFontMetrics(QApplication::font("QMessageBox")).horizontalAdvance(caption));
}

TEST(QtPrompts, OpenFileShowsPlainPatternsAndMatchesThemInEitherCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.mp3", "B.MP3", "c.Flac", "notes.txt"})
        Touch(dir.filePath(QString::fromLatin1(name)));
    QStringList shown;
    QString filter;
    WhenFileDialogOpens([&](QFileDialog& dialog) {
        filter = dialog.selectedNameFilter();
        dialog.setDirectory(dir.path());
        auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (view == nullptr) {
            ADD_FAILURE() << "the dialog has no file list";
            dialog.reject();
            return;
        }
        const auto names = [&] {
            QStringList found;
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                found << view->model()->index(r, 0, root).data().toString();
            found.sort();
            return found;
        };
        if (!QTest::qWaitFor([&] { return names().size() >= 3; }, 5000))
            ADD_FAILURE() << "the list never showed three files: "
                          << names().join(u' ').toStdString();
        shown = names();
        dialog.reject();
    });
    CQtPrompts().OpenFile(nullptr, QStringLiteral("音乐 (*.mp3 *.flac)"));
    EXPECT_EQ(filter, QStringLiteral("音乐 (*.mp3 *.flac)"));
    EXPECT_EQ(shown, (QStringList{"B.MP3", "a.mp3", "c.Flac"}));
}
