/*
 * Drives the modal file dialog of CQtPrompts without a user. OpenFile blocks until its dialog
 * closes, so each test first queues a callback that the dialog's own event loop will run, and then
 * makes the call. The callback types a name and accepts, or rejects, after which the returned path
 * is checked.
 */
#include "platform/CQtPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace
{
// Runs body on the file dialog once it is up; body accepts or rejects it.
void WhenFileDialogOpens(std::function<void(QFileDialog&)> body)
{
    // The callback is copied into the timer because it runs after this function has returned.
    QTimer::singleShot(0, [body] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog opened";
            // Another modal window would keep the caller blocked for good, so it is closed after
            // the failure is noted.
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
        // Capturing by reference works because OpenFile does not return to this scope until the
        // dialog is finished.
        WhenFileDialogOpens([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                ADD_FAILURE() << "the dialog has no name box";
                // Without this the dialog would stay open and the test would hang.
                dialog.reject();
                return;
            }
            // Read before the name is replaced below, or the initial pattern would be lost.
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
        // Canonical paths agree even if the temporary folder is reached through a link. A missing
        // file gives an empty one, which cannot match.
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
