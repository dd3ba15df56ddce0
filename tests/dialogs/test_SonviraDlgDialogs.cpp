// The player window's handlers that open the About box and the song information dialog.
#include "app/CSonviraDlg.h"
#include "controls/CScrollStatic.h"
#include "dialogs/CAboutDlg.h"
#include "dialogs/CInfoDlg.h"
#include "platform/IUrlOpener.h"
#include "support/FakePrompts.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TempDirTest.h"
#include "support/TestMedia.h"
#include "tag/CId3v1Codec.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
class FakeUrlOpener : public IUrlOpener
{
public:
    void OpenUrl(const QUrl& url) override { opened.push_back(url); }
    std::vector<QUrl> opened;
};

// Runs check on the modal dialog of type D as soon as it is up, then closes it.
template <typename D> void WhenModal(std::function<void(D&)> check)
{
    // Call this before the code that opens the dialog: that call blocks in the dialog's own event
    // loop, and the timer fires inside it. The timer looks every 10 ms until the active modal
    // widget is a D. If none appears, check never runs, which is why the tests keep a seen flag.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, check] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Stopped before check runs, so that events processed during check or reject() cannot
        // start it a second time.
        poll->stop();
        poll->deleteLater();
        check(*dialog);
        dialog->reject();
    });
    poll->start(10);
}

class WindowDialogsTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // asked for here before a window is built on a folder that may not exist.
        if (HasFatalFailure())
            return;
        CSonviraOptions options;
        options.prompts = &prompts;
        options.output = AudioOutputKind::Null;
        options.programDir = Dir();
        options.urlOpener = &opener;
        dlg = std::make_unique<CSonviraDlg>(options);
    }

    // The window gets pointers to prompts and opener, so it is declared last and destroyed first.
    FakePrompts prompts;
    FakeUrlOpener opener;
    std::unique_ptr<CSonviraDlg> dlg;
};
} // namespace

TEST_F(WindowDialogsTest, AboutCommandOpensTheAboutBoxWithTheWindowsOpener)
{
    bool seen = false;
    WhenModal<CAboutDlg>([&](CAboutDlg& about) {
        seen = true;
        EXPECT_EQ(about.parentWidget(), dlg.get());
        QTest::mouseClick(about.findChild<CScrollStatic*>(QStringLiteral("homeLink")),
                          Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    });
    // Returns only after the poll has rejected the box, so the checks below see the finished
    // result. The click inside must have reached the opener that the window was given in its
    // options.
    dlg->OnSysCommand(CSonviraDlg::kAboutCommand);
    EXPECT_TRUE(seen);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], CAboutDlg::HomePageUrl());
}

TEST_F(WindowDialogsTest, SongInfoClosesTheDeviceAndShowsTheSelectedSongsTag)
{
    CId3v1Codec codec;
    const QString tagged =
        Write(QStringLiteral("七里香.mp3"),
              QByteArray(500, '\x11') + codec.Build({QStringLiteral("七里香"), "", "", "", ""}, 0));
    ASSERT_TRUE(dlg->Player().Device().Open(TestMedia::Tone(QStringLiteral("wav"), 1.0)));
    dlg->Player().SetSelected(tagged);
    // Remembered so that the end of the test can tell whether the window put its playback tick
    // back as it was, running or not.
    const bool tickWasRunning = Seam(*dlg).m_playbackTick.isActive();

    bool seen = false;
    WhenModal<CInfoDlg>([&](CInfoDlg& info) {
        seen = true;
        // Checked while the dialog is up: the device opened above must already be closed by the
        // time the song's tag is on show.
        EXPECT_FALSE(dlg->Player().Device().IsOpen());
        EXPECT_EQ(info.File(), tagged);
        EXPECT_EQ(info.findChild<QLineEdit*>(QStringLiteral("titleEdit"))->text(),
                  QStringLiteral("七里香"));
    });
    dlg->OnSongInfo();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Seam(*dlg).m_playbackTick.isActive(), tickWasRunning);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(WindowDialogsTest, SongInfoWithNoSongChosenReportsTheFileError)
{
    // With an empty selection the dialog still opens, and the one error message uses a placeholder
    // name, as there is no path to quote.
    dlg->Player().SetSelected(QString());
    bool seen = false;
    WhenModal<CInfoDlg>([&](CInfoDlg& info) {
        seen = true;
        EXPECT_EQ(info.File(), QString());
    });
    dlg->OnSongInfo();
    EXPECT_TRUE(seen);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, IPrompts::Icon::Error);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("未命名文件")));
}
