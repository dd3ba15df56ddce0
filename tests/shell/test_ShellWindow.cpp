/*
 * Drives the player's main window from outside, through a fake tray icon, mouse events and menus,
 * and checks compact mode, stay-on-top, hover labels, skins, the tray icon, hiding, minimising and
 * the menu over D-Bus. The fixture builds the window in a temporary program folder with fake
 * prompts and a null audio output; the tests then read back the calls the fake tray recorded, the
 * application's style sheet and the window's own members. A modal dialog or popup blocks the click
 * that opens it, so the code that handles it has to be queued before that click. The style sheet
 * and XDG_CONFIG_HOME belong to the whole process, so the fixture sets both before a test and puts
 * them back after it.
 */
#include "FakeTrayIcon.h"

#include "app/PlaylistWindowFixture.h"

#include "app/CAdjustProgress.h"
#include "app/CSonviraDlg.h"
#include "base/PlayMode.h"
#include "controls/CScrollStatic.h"
#include "dialogs/CAboutDlg.h"
#include "platform/PrivateBus.h"
#include "settings/CConfDialog.h"
#include "shell/CDBusMenuExporter.h"
#include "shell/CSdBusConnection.h"
#include "shell/CShyStatic.h"
#include "shell/CSkinDlg.h"
#include "shell/CSkinItemDelegate.h"
#include "shell/CSkinList.h"
#include "support/FakePrompts.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
// The order matters: a file's place here is both the index given to OnSkinChosen and its row in
// the skin dialog. Row 0 is longhorn.she, row 4 wish.she and row 7 science.she, the skin a new
// window starts with.
const char* const kSkinFiles[] = {
    "longhorn.she", "pixos.she",  "skinh.she", "itunes.she",
    "wish.she",     "skinhs.she", "vista.she", "science.she",
};

// A sheet that names its file, so the sheet in force tells which file was applied.
QString SheetFor(const QString& file)
{
    // The name sits inside a style sheet comment, so it changes nothing on screen but makes each
    // sheet's text unique, and a plain string comparison can tell the files apart.
    return QStringLiteral("/* %1 */ QLabel#timeLabel { color: #102030; }").arg(file);
}

// sendEvent hands the event straight to target and returns once it has been handled, so callers
// can check the labels on the next line. No button is down, which makes it a hover and not a drag.
void SendMove(QWidget* target, const QPoint& pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Runs body once the next modal dialog is up, then closes it; the dialog's exec() returns.
template <typename Dialog> void WhenModal(std::function<void(Dialog&)> body)
{
    // The zero timer fires on the next pass of an event loop, and when the caller goes on to open
    // a dialog that pass belongs to the dialog's own exec(). So WhenModal must be called before
    // the action that opens the dialog. The body is captured by copy because this function has
    // returned by the time it runs.
    QTimer::singleShot(0, [body] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // The cast gives null both when nothing modal is up and when a dialog of another type is.
        // In the second case that dialog is closed as well, because its exec() would otherwise go
        // on and the test would hang.
        if (dialog == nullptr) {
            ADD_FAILURE() << "the expected dialog did not open";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        body(*dialog);
        // The dialog ends as rejected, so anything a body wants to take effect it must apply
        // itself before it returns, as ConfigureFromTheTray does by pressing the apply button.
        dialog->reject();
    });
}

class ShellWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no window is made
        // without its two folders.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_config.isValid());
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        // Set before a window exists, so that what is looked up or written under XDG_CONFIG_HOME
        // lands in the temporary folder and not in the settings of the user who runs the tests.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qApp->setStyleSheet(QString());
    }
    void TearDown() override
    {
        // The window has to go first. Its end sends a last call to the tray and may still use the
        // program folder, yet m_dir is declared after dlg and would be destroyed before it if this
        // were left to the destructor.
        dlg.reset();
        qApp->setStyleSheet(QString());
        // A variable that was unset before comes back as an empty one, since qgetenv returns an
        // empty array for it. The XDG base directory rules treat the two alike.
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    }

    // Has to run before Start when a test needs skins, because the starting skin is already in
    // force when Start returns. Tests that leave it out get a program folder without a Skin
    // folder.
    void WriteSkins()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Skin"));
        for (const char* name : kSkinFiles) {
            QFile file(QDir(m_dir.path()).filePath(QStringLiteral("Skin/") + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(SheetFor(QString::fromLatin1(name)).toUtf8());
        }
    }

    // Makes the window on the fixture's fakes and, unless show is false, waits until it is on
    // screen. Tests that only look at the style sheet or the tray calls pass false and save that
    // wait.
    CSonviraDlg& Start(bool show = true)
    {
        CSonviraOptions options;
        options.prompts = &prompts;
        // Nothing is heard, but the song position still has to advance with this output, since
        // several tests wait for it to pass a mark or for a song to end.
        options.output = AudioOutputKind::Null;
        options.programDir = m_dir.path();
        options.tray = &tray;
        // The new window is fully built before the assignment destroys an old one, so for a moment
        // both would share the tray. A test that starts a second window resets dlg first.
        dlg = std::make_unique<CSonviraDlg>(options);
        if (show) {
            dlg->show();
            // EXPECT and not ASSERT, because ASSERT leaves the function with a plain return, which
            // does not compile in one that returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        }
        return *dlg;
    }

    // Finds a control by its object name; its type must be W or derive from it, so asking for a
    // QWidget works when the exact class does not matter. A control that is not found is recorded
    // as a failure under its name.
    template <typename W> W* Child(const char* name)
    {
        auto* widget = dlg->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString ProgramFile(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Opens the configuration dialog from the tray menu, lets edit change it, then applies.
    void ConfigureFromTheTray(const std::function<void(CConfDialog&)>& edit)
    {
        // Order matters here: the callback is queued, then the menu choice is set, then the click
        // opens the menu. The click returns only after the dialog has closed, so callers can check
        // the settings straight afterwards. The mouse click on applyButton comes after edit, so it
        // applies what edit entered.
        WhenModal<CConfDialog>([edit](CConfDialog& dialog) {
            edit(dialog);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("applyButton")),
                              Qt::LeftButton);
        });
        tray.choose = QStringLiteral("配置...");
        tray.Click(ITrayIcon::Mouse::RightButtonUp);
    }

    // The window is given pointers to prompts and tray, so both are declared before dlg: members
    // are destroyed in reverse order and the fakes outlive it.
    FakePrompts prompts;
    FakeTrayIcon tray;
    std::unique_ptr<CSonviraDlg> dlg;

private:
    // Serves as the program folder for each window a test starts, so a second Start finds the
    // settings the first window left behind.
    QTemporaryDir m_dir;
    QTemporaryDir m_config;
    QByteArray m_oldConfigHome;
};
} // namespace

// --- compact and full mode

TEST_F(ShellWindowTest, ModeButtonCompactsToFiftyPixelsBelowTheProgressBarAndBack)
{
    CSonviraDlg& w = Start();
    auto* mode = Child<QPushButton>("modeButton");
    auto* progress = Child<CAdjustProgress>("progressBar");
    ASSERT_EQ(mode->text(), QStringLiteral("精简模式"));
    const QPoint place = w.frameGeometry().topLeft();
    const int width = w.frameGeometry().width();
    const QSize full = w.size();

    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_EQ(mode->text(), QStringLiteral("完整模式"));
    // Global coordinates, so that the bar can be compared with frameGeometry, which counts the
    // title bar too. With the frame's top at 100 and the bar's lower edge at 180, the compact
    // frame must be 180 - 100 + 50 = 130 pixels high.
    const int progressBottom = progress->mapToGlobal(QPoint(0, progress->height())).y();
    EXPECT_EQ(w.frameGeometry().height(), progressBottom - w.frameGeometry().top() + 50);
    EXPECT_EQ(w.frameGeometry().width(), width);
    EXPECT_EQ(w.frameGeometry().topLeft(), place);
    // The strip that stays holds the mode button; the playlist is cut off.
    EXPECT_LE(mode->geometry().bottom(), w.height());
    EXPECT_GT(Child<QWidget>("songList")->geometry().bottom(), w.height());

    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_EQ(mode->text(), QStringLiteral("精简模式"));
    // Back to the size it was made with, not some other.
    EXPECT_EQ(w.size(), full);
    EXPECT_EQ(w.frameGeometry().topLeft(), place);

    // And the same again from the full size.
    QTest::mouseClick(mode, Qt::LeftButton);
    // The bar's position measured in the first round still holds, because the window has not moved
    // and the full size was restored exactly.
    EXPECT_EQ(w.frameGeometry().size(),
              QSize(width, progressBottom - w.frameGeometry().top() + 50));
    QTest::mouseClick(mode, Qt::LeftButton);
    EXPECT_EQ(w.size(), full);
}

// --- stay on top and the hover labels

TEST_F(ShellWindowTest, TopmostLabelTogglesStayOnTopKeepingPlaceAndVisibility)
{
    CSonviraDlg& w = Start();
    auto* label = Child<CShyStatic>("topmostLabel");
    const QPoint place = w.pos();

    // The label shows only spaces until the pointer is over it, so the hover has to come first;
    // without it the text check below would see the blank.
    SendMove(label, label->rect().center());
    ASSERT_EQ(label->text(), QStringLiteral("置顶"));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(label->text(), QStringLiteral("取消置顶"));
    // text() is what the label shows now and ShyText() the word it brings back on a hover. Both
    // must change, or the next hover would show the old word again.
    EXPECT_EQ(label->ShyText(), QStringLiteral("取消置顶"));
    // Changing the flags of a window hides it in Qt, so it has to be shown again afterwards, and
    // in the same place. These two checks catch a toggle that loses either.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), place);

    // Compacting a topmost window keeps it on top.
    QTest::mouseClick(Child<QPushButton>("modeButton"), Qt::LeftButton);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    SendMove(label, label->rect().center());
    EXPECT_EQ(label->text(), QStringLiteral("取消置顶"));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(label->text(), QStringLiteral("置顶"));
    EXPECT_EQ(label->ShyText(), QStringLiteral("置顶"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), place);
}

TEST_F(ShellWindowTest, LabelsShowTheirTextUnderThePointerAndBlankOverTheBackground)
{
    CSonviraDlg& w = Start();
    auto* topmost = Child<CShyStatic>("topmostLabel");
    auto* skin = Child<CShyStatic>("skinLabel");
    EXPECT_EQ(topmost->text(), QStringLiteral("      "));
    EXPECT_EQ(skin->text(), QStringLiteral("          "));

    // Two hovers in a row: going from one label to the other does not blank the first, so both
    // texts are expected afterwards.
    SendMove(skin, skin->rect().center());
    SendMove(topmost, topmost->rect().center());
    EXPECT_EQ(skin->text(), QStringLiteral("皮肤"));
    EXPECT_EQ(topmost->text(), QStringLiteral("置顶"));

    // Over a button: the move reaches the window but is not over its background.
    auto* stop = Child<QPushButton>("stopButton");
    SendMove(stop, stop->rect().center());
    EXPECT_EQ(skin->text(), QStringLiteral("皮肤"));

    // The condition gives y = 2 for a window at least two pixels high: at a height of 400, 400 / 2
    // is 200, and the point is (2, 2). The check below makes sure that no control lies there,
    // since only a move over the bare window blanks the labels.
    const QPoint background(2, w.height() / 2 > 0 ? 2 : 0);
    ASSERT_EQ(w.childAt(background), nullptr);
    SendMove(&w, background);
    // The blanks put back after a hover are shorter than the first ones: four spaces instead of
    // six on topmostLabel, six instead of ten on skinLabel.
    EXPECT_EQ(topmost->text(), QStringLiteral("    "));
    EXPECT_EQ(skin->text(), QStringLiteral("      "));
}

// --- skins

TEST_F(ShellWindowTest, StartsWithScienceAndEachIndexAppliesItsSkinFile)
{
    WriteSkins();
    CSonviraDlg& w = Start(false);
    EXPECT_EQ(qApp->styleSheet(), SheetFor(QStringLiteral("science.she")));
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(index);
        w.OnSkinChosen(index);
        EXPECT_EQ(qApp->styleSheet(), SheetFor(QString::fromLatin1(kSkinFiles[index])));
    }
    // Index 2 is chosen because it is neither the starting skin nor the last one applied by the
    // loop. If an index outside 0 to 7 fell back to science.she instead of being ignored, the
    // comparison would show it.
    w.OnSkinChosen(2);
    for (int outside : {-1, 8, 26, 1 << 20}) {
        w.OnSkinChosen(outside);
        EXPECT_EQ(qApp->styleSheet(), SheetFor(QStringLiteral("skinh.she"))) << outside;
    }
}

TEST_F(ShellWindowTest, TheChosenSkinThePlaceAndTheSongPositionComeBackAfterARestart)
{
    WriteSkins();
    const QString song = TestMedia::Tone(QStringLiteral("wav"), 6.0);
    CSonviraDlg& first = Start();
    first.OnSkinChosen(0);
    first.move(first.pos() + QPoint(37, 23));
    const QPoint place = first.pos();
    first.Player().SetResumesLastSong(true);
    first.Player().SetPaths({song});
    first.PlaySong(song);
    // Half of a six second song is 3000 ms, which is the position the next line waits for.
    first.OnSeekRequest(0.5);
    TRY_TRUE(first.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) >= 3000);
    // Read before the window is destroyed, as the device goes with it. The song plays on for a
    // moment after this reading, so the saved position may be a little later.
    const quint32 stoppedAt = first.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION);
    dlg.reset();
    // Cleared between the two windows, so that the sheet found after the second start can only
    // have been applied by that window and is not left over from the first.
    qApp->setStyleSheet(QString());

    CSonviraDlg& second = Start();
    EXPECT_EQ(qApp->styleSheet(), SheetFor(QStringLiteral("longhorn.she")));
    EXPECT_EQ(second.pos(), place);
    ASSERT_EQ(second.Player().CurrentPath(), song);
    const quint32 resumedAt = second.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION);
    // The restarted song may be up to 50 ms before the noted position and less than 1500 ms after
    // it. For a position of 3100 that accepts 3050 to 4599.
    EXPECT_GE(resumedAt + 50, stoppedAt);
    EXPECT_LT(resumedAt, stoppedAt + 1500);
    dlg.reset();

    // A skin that is gone gives the starting one; a place off every screen, none.
    QFile ini(ProgramFile(QStringLiteral("lanxiu.ini")));
    // The file is replaced while no window is alive, so no window's own save can overwrite it
    // before the third one reads it. Opening it for writing empties it first, so the earlier
    // settings are gone too.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[window]\nSkin=gone.she\nX=-90000\nY=-90000\n");
    ini.close();
    CSonviraDlg& third = Start();
    EXPECT_EQ(qApp->styleSheet(), SheetFor(QStringLiteral("science.she")));
    EXPECT_NE(third.pos(), QPoint(-90000, -90000));
}

TEST_F(ShellWindowTest, MissingSkinFolderKeepsTheLookAndSaysNothing)
{
    // A sheet that is not empty tells "left alone" from "cleared": had the failed loads set an
    // empty sheet, the comparison at the end would fail.
    qApp->setStyleSheet(QStringLiteral("QLabel { color: #010203; }"));
    CSonviraDlg& w = Start(false);
    w.OnSkinChosen(0);
    w.OnSkinChosen(7);
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: #010203; }"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ShellWindowTest, SkinDialogAppliesEachChosenSkinWhileItStaysOpen)
{
    WriteSkins();
    CSonviraDlg& w = Start();
    QStringList applied;
    // Capturing applied by reference works because the click on the label below does not return
    // until the dialog has closed, so the list is still alive and complete when it is compared.
    WhenModal<CSkinDlg>([&applied](CSkinDlg& dialog) {
        CSkinList* list = dialog.SkinList();
        for (int row : {0, 4, 7}) {
            // An item that is scrolled out of view has a rectangle outside the viewport, and a
            // click there would miss it.
            list->scrollToItem(list->item(row));
            const QRect button =
                CSkinItemDelegate::ButtonRect(list->visualItemRect(list->item(row)));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
            // Nothing yet: the choice is delivered after the click has been handled.
            QApplication::processEvents();
            applied << qApp->styleSheet();
            EXPECT_TRUE(dialog.isVisible());
        }
        // A press beside the button chooses nothing.
        const QRect item = list->visualItemRect(list->item(6));
        // Row 6 is vista.she while science.she is in force, so a press that did choose the item
        // would change the fourth entry of applied.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, item.center().y()));
        QApplication::processEvents();
        applied << qApp->styleSheet();
    });
    // Clicking the skin label opens the dialog.
    QTest::mouseClick(Child<CShyStatic>("skinLabel"), Qt::LeftButton);
    EXPECT_EQ(applied, QStringList({SheetFor(QStringLiteral("longhorn.she")),
                                    SheetFor(QStringLiteral("wish.she")),
                                    SheetFor(QStringLiteral("science.she")),
                                    SheetFor(QStringLiteral("science.she"))}));
    EXPECT_TRUE(w.isVisible());
}

// --- tray icon

TEST_F(ShellWindowTest, TrayIconIsAddedWithItsWelcomeTipAndRemovedAtTheEnd)
{
    Start(false);
    // The window was not shown, so the icon comes from making the window and not from showing it.
    ASSERT_EQ(tray.calls.size(), 1u);
    EXPECT_EQ(tray.calls[0].request, ITrayIcon::Request::Add);
    EXPECT_EQ(tray.calls[0].iconId, 138);
    EXPECT_EQ(tray.calls[0].tip, QStringLiteral("欢迎使用澜岫播放器"));
    dlg.reset();
    ASSERT_EQ(tray.calls.size(), 2u);
    EXPECT_EQ(tray.calls[1].request, ITrayIcon::Request::Delete);
    // The handler must be gone with the window, or a later click on the icon would call into a
    // destroyed object.
    EXPECT_FALSE(tray.handler);
}

TEST_F(ShellWindowTest, AfterAFailedOpenTheTipGreetsInsteadOfNamingAnySong)
{
    CSonviraDlg& w = Start(false);
    const QString song = TestMedia::Tone(QStringLiteral("wav"), 30.0);
    // A song plays first, so that there is a path the tip could wrongly keep naming once the
    // second open has failed.
    ASSERT_TRUE(w.PlaySong(song));
    w.AnimateTray();
    ASSERT_FALSE(tray.calls.empty());
    const QString missing = QStringLiteral("/nonexistent/不在了.mp3");
    EXPECT_FALSE(w.PlaySong(missing));
    w.AnimateTray();
    w.OnPlaybackTick();
    ASSERT_FALSE(tray.calls.empty());
    // Only the last call counts here: whatever the swing and the tick sent in between, the icon
    // must end at 138 with the greeting.
    EXPECT_EQ(tray.calls.back().request, ITrayIcon::Request::Modify);
    EXPECT_EQ(tray.calls.back().iconId, 138);
    EXPECT_EQ(tray.calls.back().tip, QStringLiteral("欢迎使用澜岫播放器"));
}

TEST_F(ShellWindowTest, AnimationSwingsBetweenTheTwoIconsWithThePlayingPathAsTip)
{
    CSonviraDlg& w = Start(false);
    // A real song under a long folder name, so the tip has to be cut.
    QTemporaryDir music;
    ASSERT_TRUE(music.isValid());
    // The folder name is eight characters of three bytes each, repeated eight times: 192 bytes.
    // That is more than the 127 a tip may hold, yet below the 255 that Linux file systems usually
    // allow for one name.
    const QString folder =
        music.path() + QStringLiteral("/音乐/") + QStringLiteral("很长的文件夹名字").repeated(8);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/歌.wav");
    ASSERT_TRUE(QFile::copy(TestMedia::Tone(QStringLiteral("wav"), 30.0), path));
    ASSERT_TRUE(w.PlaySong(path));
    ASSERT_EQ(w.Player().Device().GetPath(), path);
    // The ticks below are the only swings.
    Seam(w).m_traySwing.stop();
    tray.calls.clear();

    // Switched off, or not playing: the icon and its tip stay.
    Seam(w).m_settings.bAnimated = false;
    ASSERT_TRUE(w.Player().IsPlaying());
    w.AnimateTray();
    Seam(w).m_settings.bAnimated = true;
    // OnPause is a toggle: this call pauses, and the next one plays on.
    w.OnPause();
    ASSERT_FALSE(w.Player().IsPlaying());
    w.AnimateTray();
    EXPECT_TRUE(tray.calls.empty());
    EXPECT_EQ(Seam(w).m_bIconToggle, 1);

    w.OnPause();
    ASSERT_TRUE(w.Player().IsPlaying());
    for (int tick = 0; tick < 3; ++tick)
        w.AnimateTray();
    ASSERT_EQ(tray.calls.size(), 3u);
    // The toggle starts at 1 with icon 138 showing, so three swings give 159, 138 and 159. An odd
    // number of swings leaves it at 0, which is checked after the loop.
    const int expected[] = {159, 138, 159};
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(tray.calls[tick].request, ITrayIcon::Request::Modify);
        EXPECT_EQ(tray.calls[tick].iconId, expected[tick]);
        // Cut at 127 bytes, between whole three-byte characters.
        EXPECT_LE(tray.calls[tick].tip.toUtf8().size(), 127);
        EXPECT_TRUE(path.startsWith(tray.calls[tick].tip));
        // Leaving out a character that does not fit whole costs at most two bytes, so the cut tip
        // has 125, 126 or 127 bytes. A shorter one would mean that more was cut than needed.
        EXPECT_GE(tray.calls[tick].tip.toUtf8().size(), 125);
    }
    EXPECT_EQ(Seam(w).m_bIconToggle, 0);

    // Pausing stops the swing where it is; playing again goes on from there.
    w.OnPause();
    w.AnimateTray();
    w.OnPause();
    w.AnimateTray();
    // Of the two calls to AnimateTray above, only the one made after playing resumed adds an
    // entry, and it continues with 138 because 159 was the last icon shown.
    ASSERT_EQ(tray.calls.size(), 4u);
    EXPECT_EQ(tray.calls[3].iconId, 138);
}

TEST_F(ShellWindowTest, LeftClicksHideAndRestoreTheWindowInItsPlace)
{
    CSonviraDlg& w = Start();
    const QRect before = w.geometry();
    tray.Click(ITrayIcon::Mouse::LeftButtonUp);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Seam(w).m_bVisible, 0);
    // Sent while the window is hidden, so a handler that toggled on any mouse message would show
    // the window and fail the next check.
    tray.Click(ITrayIcon::Mouse::Other);
    EXPECT_FALSE(w.isVisible());
    tray.Click(ITrayIcon::Mouse::LeftButtonUp);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Seam(w).m_bVisible, 1);
    EXPECT_EQ(w.geometry(), before);
}

TEST_F(ShellWindowTest, HiddenToTheTrayTheTickDrawsNothingButTheNextSongStillStarts)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 1.5, 440);
    const QString b = TestMedia::Tone(QStringLiteral("wav"), 6.0, 550);
    CSonviraDlg& w = Start();
    w.Player().SetPlayMode(1);
    w.Player().SetPaths({a, b});
    w.FillList(w.Player().Paths());
    ASSERT_TRUE(w.Player().OpenSong(a));
    w.Player().PlayCurrent();
    // Waits until the title has really begun to scroll. Otherwise finding it at the same place
    // later would not prove that hiding stopped it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Seam(w).m_titleLabel->Motion().CurX() < 0; }, 3000));

    tray.Click(ITrayIcon::Mouse::LeftButtonUp);
    ASSERT_FALSE(w.isVisible());
    // The spy is made after the window was hidden, so it counts only ticks that come while nothing
    // is on screen.
    QSignalSpy ticks(&Seam(w).m_playbackTick, &QTimer::timeout);
    const int titleAt = Seam(w).m_titleLabel->Motion().CurX();
    const QString timeShown = Seam(w).m_timeLabel->text();
    const int barShown = Seam(w).m_progress->value();
    // The first song ends while hidden, and the next one starts all the same, with no tick:
    // the engine's end signal starts it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Player().Device().GetPath() == b; }, 4000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) > 1000; }, 3000));
    EXPECT_TRUE(w.Player().IsPlaying());
    EXPECT_EQ(ticks.size(), 0);
    EXPECT_FALSE(Seam(w).m_playbackTick.isActive());
    EXPECT_EQ(Seam(w).m_titleLabel->Motion().CurX(), titleAt);
    EXPECT_EQ(Seam(w).m_timeLabel->text(), timeShown);
    EXPECT_EQ(Seam(w).m_progress->value(), barShown);

    // Shown again, the window is right from its first frame and the title moves on.
    tray.Click(ITrayIcon::Mouse::LeftButtonUp);
    ASSERT_TRUE(w.isVisible());
    EXPECT_FALSE(Seam(w).m_timeLabel->text().startsWith(QStringLiteral("00:00/")))
        << Seam(w).m_timeLabel->text().toStdString();
    EXPECT_TRUE(Seam(w).m_timeLabel->text().endsWith(QStringLiteral("/00:06")))
        << Seam(w).m_timeLabel->text().toStdString();
    // The bar runs up to 10000. The song is past 1000 of its 6000 ms, and 1000 * 10000 / 6000 is
    // 1666, so a bar that was brought up to date on showing lies above 1500.
    EXPECT_GT(Seam(w).m_progress->value(), 1500);
    EXPECT_TRUE(Seam(w).m_playbackTick.isActive());
    TRY_TRUE(Seam(w).m_titleLabel->Motion().CurX() != titleAt);
}

TEST_F(ShellWindowTest, HiddenEveryPlayModeMovesOnAtTheSongsEndAsWhenShown)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 1.0, 440);
    const QString b = TestMedia::Tone(QStringLiteral("wav"), 4.0, 550);
    struct Case
    {
        int mode;
        QStringList next; // the songs the mode may start next; none: it stops
    };
    const Case cases[] = {
        {PlayMode::Manual, {}},
        {PlayMode::Sequential, {b}},
        {PlayMode::Loop, {a}},
        {PlayMode::Random, {a, b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        dlg.reset(); // the old window would take the tray icon's handler away from the new one
        CSonviraDlg& w = Start();
        w.Player().SetPlayMode(c.mode);
        w.Player().SetPaths({a, b});
        w.FillList(w.Player().Paths());
        ASSERT_TRUE(w.Player().OpenSong(a));
        w.Player().PlayCurrent();
        tray.Click(ITrayIcon::Mouse::LeftButtonUp);
        ASSERT_FALSE(w.isVisible());
        QSignalSpy ticks(&Seam(w).m_playbackTick, &QTimer::timeout);
        // A start is the state change that PlayCurrent sends, at the song's very beginning.
        QStringList started;
        int ticksAtStart = -1;
        // Ends the connection together with this round. It is declared after started, ticksAtStart
        // and ticks, so it is destroyed before them and the lambda cannot run with references to
        // variables that are gone.
        QObject scope;
        QObject::connect(&w, &CSonviraDlg::stateChanged, &scope, [&] {
            // In Loop mode the path stays the same, so the path alone cannot tell a new start. A
            // position below 500 in a song of 1000 ms can.
            if (w.Player().IsPlaying() && w.Player().Device().IsOpen() &&
                w.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) < 500) {
                started.append(w.Player().Device().GetPath());
                ticksAtStart = static_cast<int>(ticks.size());
            }
        });

        if (c.next.isEmpty()) {
            // Manual has no next song: the device is closed at the end of the first one and
            // nothing starts.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Player().Device().IsOpen(); }, 4000));
            EXPECT_FALSE(w.Player().IsPlaying());
            EXPECT_TRUE(started.isEmpty());
            // Nothing open: as before, a mode that has a next song starts it on the next tick.
            w.SetPlayMode(PlayMode::Sequential);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 2000));
            EXPECT_EQ(started, QStringList{b});
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 4000));
        EXPECT_TRUE(c.next.contains(started.front())) << started.front().toStdString();
        // Zero ticks at the moment of the start show that the end of the song itself moved the
        // player on, not the timer that serves the display.
        EXPECT_EQ(ticksAtStart, 0);
        EXPECT_TRUE(w.Player().IsPlaying());
        EXPECT_FALSE(Seam(w).m_playbackTick.isActive());
    }
}

TEST_F(ShellWindowTest, MinimisedTheTickStopsAndRestoredItShowsTheSongBeforeGoingOn)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 1.0, 440);
    const QString b = TestMedia::Tone(QStringLiteral("wav"), 6.0, 550);
    CSonviraDlg& w = Start();
    w.Player().SetPlayMode(PlayMode::Sequential);
    w.Player().SetPaths({a, b});
    w.FillList(w.Player().Paths());
    ASSERT_TRUE(w.Player().OpenSong(a));
    w.Player().PlayCurrent();
    ASSERT_TRUE(Seam(w).m_playbackTick.isActive());

    w.showMinimized();
    // Minimising goes through the window system and may take effect later, so the state is awaited
    // before the timer is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMinimized(); }, 2000));
    EXPECT_FALSE(Seam(w).m_playbackTick.isActive());
    QSignalSpy ticks(&Seam(w).m_playbackTick, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Player().Device().GetPath() == b; }, 4000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) > 1000; }, 3000));
    EXPECT_EQ(ticks.size(), 0);

    w.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMinimized(); }, 2000));
    EXPECT_TRUE(Seam(w).m_playbackTick.isActive());
    EXPECT_TRUE(Seam(w).m_timeLabel->text().endsWith(QStringLiteral("/00:06")))
        << Seam(w).m_timeLabel->text().toStdString();
    EXPECT_FALSE(Seam(w).m_timeLabel->text().startsWith(QStringLiteral("00:00/")))
        << Seam(w).m_timeLabel->text().toStdString();
    // As in the test for hiding: more than 1000 of 6000 ms is more than 1666 of 10000, so a bar
    // still at an older position would fail.
    EXPECT_GT(Seam(w).m_progress->value(), 1500);
}

TEST_F(ShellWindowTest, AfterATickTheProgressBarIsWithinAPixelOfTheSong)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 2.0, 440);
    CSonviraDlg& w = Start();
    w.Player().SetPaths({a});
    w.FillList(w.Player().Paths());
    ASSERT_TRUE(w.Player().OpenSong(a));
    w.Player().PlayCurrent();
    const double width = Seam(w).m_progress->width();
    // Turns a position in the two second song into pixels along the bar: with a width of 400, 1000
    // ms is at 1000 / 2000 * 400 = 200.
    const auto pixel = [width](double ms) { return ms / 2000.0 * width; };
    int moves = 0;
    int last = Seam(w).m_progress->value();
    QElapsedTimer clock;
    clock.start();
    // Stops at 1500 ms, well before the song of 2000 ms ends, so the end of a song never falls
    // into a measurement.
    while (clock.elapsed() < 1500) {
        QTest::qWait(20);
        // The song goes on while the tick runs, so its position is read before and after. The bar
        // has to lie between the two, give or take one pixel.
        const quint32 before = w.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION);
        w.OnPlaybackTick();
        const quint32 after = w.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION);
        const double shown = Seam(w).m_progress->value() / 10000.0 * width;
        EXPECT_GE(shown, pixel(before) - 1.0) << before;
        EXPECT_LE(shown, pixel(after) + 1.0) << after;
        if (Seam(w).m_progress->value() != last)
            ++moves;
        last = Seam(w).m_progress->value();
    }
    // The bounds alone would also hold for a song that stands still at its start. Counting the
    // changes proves that the bar really travelled.
    EXPECT_GT(moves, 3);
}

TEST_F(ShellWindowTest, RightClickShowsTheMenuWithSkinsAsItsBoldDefault)
{
    CSonviraDlg& w = Start();
    // Hidden first, because the point of the last two checks is that opening the menu does not
    // bring the window back.
    tray.Click(ITrayIcon::Mouse::LeftButtonUp); // hidden
    tray.Click(ITrayIcon::Mouse::RightButtonUp);
    ASSERT_EQ(tray.menus.size(), 1u);
    EXPECT_EQ(tray.menus[0].texts, QStringList({QStringLiteral("皮肤"), QStringLiteral("配置..."),
                                                QStringLiteral("桌面歌词"), QString(),
                                                QStringLiteral("关于"), QStringLiteral("退出")}));
    EXPECT_EQ(tray.menus[0].defaultText, QStringLiteral("皮肤"));
    EXPECT_TRUE(tray.menus[0].defaultBold);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Seam(w).m_bVisible, 0);
}

TEST_F(ShellWindowTest, ExitFromTheMenuEndsThroughTheNormalShutdown)
{
    CSonviraDlg& w = Start();
    QSignalSpy finished(&w, &QDialog::finished);
    tray.calls.clear();
    tray.choose = QStringLiteral("退出");
    tray.Click(ITrayIcon::Mouse::RightButtonUp);
    EXPECT_EQ(finished.size(), 0) << "the exit is posted, not run inside the menu";
    EXPECT_TRUE(finished.wait(1000));
    // The window object still exists here, as dlg has not been reset. So the Delete call and the
    // two saved files come from the shutdown itself and not from the destructor.
    ASSERT_FALSE(tray.calls.empty());
    EXPECT_EQ(tray.calls.back().request, ITrayIcon::Request::Delete);
    EXPECT_TRUE(QFile::exists(ProgramFile(QStringLiteral("lanxiu.ini"))));
    EXPECT_TRUE(QFile::exists(ProgramFile(QStringLiteral("Default.xpl"))));
}

TEST_F(ShellWindowTest, SkinItemOfTheMenuOpensTheSkinDialog)
{
    Start();
    bool opened = false;
    WhenModal<CSkinDlg>(
        [&opened](CSkinDlg& dialog) { opened = dialog.windowTitle() == QStringLiteral("皮肤"); });
    tray.choose = QStringLiteral("皮肤");
    tray.Click(ITrayIcon::Mouse::RightButtonUp);
    EXPECT_TRUE(opened);
}

TEST_F(ShellWindowTest, ConfigItemOfTheMenuChangesThePlayersSettingsOnApply)
{
    CSonviraDlg& w = Start();
    // The three settings start with values other than those the dialog enters, so each check after
    // the call proves a change. bAutoRun is not touched in the dialog and must stay off.
    Seam(w).m_settings.bAnimated = false;
    w.Player().SetResumesLastSong(false);
    Seam(w).m_settings.nDelays = 0;
    ConfigureFromTheTray([](CConfDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("配置"));
        dialog.AnimatedCheck()->setChecked(true);
        dialog.LastSongCheck()->setChecked(true);
        dialog.DelaysEdit()->setText(QStringLiteral("500"));
    });
    EXPECT_TRUE(Seam(w).m_settings.bAnimated);
    EXPECT_TRUE(w.Player().ResumesLastSong());
    EXPECT_EQ(Seam(w).m_settings.nDelays, 500u);
    EXPECT_FALSE(Seam(w).m_settings.bAutoRun);
}

TEST_F(ShellWindowTest, WhatMovedWhileTheConfigurationWasOpenIsKept)
{
    // The media controls may change the volume and the play mode while the dialog is open;
    // taking its settings back must not undo that.
    CSonviraDlg& w = Start();
    w.Player().SetVolume(300);
    w.SetPlayMode(PlayMode::Sequential);
    ConfigureFromTheTray([&w](CConfDialog& dialog) {
        // Both changes are made after the dialog has opened with the old values, 300 and
        // Sequential, and before apply is pressed. Settings taken back as a whole would restore
        // the old ones.
        w.Player().SetVolume(720);
        w.SetPlayMode(PlayMode::Random);
        dialog.AnimatedCheck()->setChecked(true);
    });
    EXPECT_EQ(w.Player().Volume(), 720);
    EXPECT_EQ(w.Player().PlayMode(), PlayMode::Random);
    EXPECT_EQ(Seam(w).m_volume->value(), 720);
    EXPECT_TRUE(Seam(w).m_settings.bAnimated);
}

TEST_F(ShellWindowTest, TheSwingTickRunsOnlyWhileTheSwingIsOn)
{
    CSonviraDlg& w = Start();
    Seam(w).m_settings.bAnimated = false;
    // Starts at 200 while the dialog enters 500, so the interval checked below can only come from
    // the dialog.
    Seam(w).m_settings.nDelays = 200;
    w.Player().SetPaths({TestMedia::Tone(QStringLiteral("wav"), 3.0)});
    w.FillList(w.Player().Paths());
    // OnDblclkSongList plays the current row of the list, so the row has to be selected first.
    Seam(w).m_listSongs->setCurrentIndex(Seam(w).m_listSongs->model()->index(0, 0));
    w.OnDblclkSongList();
    ASSERT_TRUE(w.Player().IsPlaying());
    EXPECT_TRUE(Seam(w).m_playbackTick.isActive());
    EXPECT_FALSE(Seam(w).m_traySwing.isActive());

    auto configure = [this](bool animated) {
        ConfigureFromTheTray([animated](CConfDialog& dialog) {
            dialog.AnimatedCheck()->setChecked(animated);
            dialog.DelaysEdit()->setText(QStringLiteral("500"));
        });
    };
    configure(true);
    EXPECT_TRUE(Seam(w).m_traySwing.isActive());
    EXPECT_EQ(Seam(w).m_traySwing.interval(), 500);
    configure(false);
    EXPECT_FALSE(Seam(w).m_traySwing.isActive());
    // The two timers are independent: switching the swing off must not stop the one that keeps the
    // display up to date while a song plays.
    EXPECT_TRUE(Seam(w).m_playbackTick.isActive());
}

TEST_F(ShellWindowTest, AboutItemOpensTheAboutBoxLeavingAHiddenWindowHidden)
{
    CSonviraDlg& w = Start();
    tray.Click(ITrayIcon::Mouse::LeftButtonUp);
    ASSERT_FALSE(w.isVisible());
    bool opened = false;
    WhenModal<CAboutDlg>([&opened, &w](CAboutDlg&) {
        opened = true;
        EXPECT_FALSE(w.isVisible());
    });
    tray.choose = QStringLiteral("关于");
    tray.Click(ITrayIcon::Mouse::RightButtonUp);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Seam(w).m_bVisible, 0);
}

// --- the tray's items without a tray

namespace
{
// A separator becomes an empty string, so one comparison of lists checks the texts, their order
// and the places of the separators.
QStringList Texts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QString() : action->text());
    return texts;
}

// Compares the whole text, which keeps the plain item 关于 apart from the longer first item of the
// background menu that begins with the same characters. Returns null when no item matches.
QAction* ItemOf(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void RightClickBackground(CSonviraDlg& w)
{
    // The top right corner, beside the two hover labels: no control lies there.
    const QPoint at(w.width() - 3, 3);
    ASSERT_EQ(w.childAt(at), nullptr);
    // The event is sent directly, and the window shows its popup while handling it. The call
    // returns once the popup has closed, so callers have to queue whatever closes it beforehand.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, w.mapToGlobal(at));
    QApplication::sendEvent(&w, &event);
}
} // namespace

TEST_F(ShellWindowTest, BackgroundMenuHoldsTheTrayItemsAndRunsThem)
{
    CSonviraDlg& w = Start();
    QStringList shown;
    // Runs inside the popup's own event loop, reads its items and closes it with Escape. If no
    // popup is open by then, shown stays empty and the comparison below fails.
    QTimer::singleShot(10, [&shown] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr)
            return;
        shown = Texts(*popup);
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    RightClickBackground(w);
    EXPECT_EQ(shown, QStringList({QStringLiteral("关于澜岫音乐伴侣(&A)..."), QString(),
                                  QStringLiteral("皮肤"), QStringLiteral("配置..."),
                                  QStringLiteral("桌面歌词"), QStringLiteral("锁定桌面歌词"),
                                  QString(), QStringLiteral("关于"), QStringLiteral("退出")}));

    // The menu object outlives its popup, so its items can be triggered directly without opening
    // it again. Each trigger returns after its dialog has closed, which is why WhenModal comes
    // before it each time.
    auto* menu = w.findChild<QMenu*>(QStringLiteral("backgroundMenu"));
    ASSERT_NE(menu, nullptr);
    Seam(w).m_settings.bAnimated = false;
    WhenModal<CConfDialog>([](CConfDialog& dialog) {
        dialog.AnimatedCheck()->setChecked(true);
        dialog.DelaysEdit()->setText(QStringLiteral("300"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("applyButton")),
                          Qt::LeftButton);
    });
    ItemOf(*menu, QStringLiteral("配置..."))->trigger();
    EXPECT_TRUE(Seam(w).m_settings.bAnimated) << "the configuration is reachable without a tray";
    EXPECT_EQ(Seam(w).m_settings.nDelays, 300u);

    bool skins = false;
    WhenModal<CSkinDlg>([&skins](CSkinDlg&) { skins = true; });
    ItemOf(*menu, QStringLiteral("皮肤"))->trigger();
    EXPECT_TRUE(skins);

    bool about = false;
    WhenModal<CAboutDlg>([&about](CAboutDlg&) { about = true; });
    ItemOf(*menu, QStringLiteral("关于"))->trigger();
    EXPECT_TRUE(about);
    EXPECT_TRUE(tray.menus.empty()) << "the tray's own popup was not involved";
}

TEST_F(ShellWindowTest, ExitFromTheBackgroundMenuEndsThroughTheNormalShutdown)
{
    CSonviraDlg& w = Start();
    QSignalSpy finished(&w, &QDialog::finished);
    // Made before the right click, which does not return while the popup is open.
    PopupProbe probe(QStringLiteral("退出"));
    RightClickBackground(w);
    ASSERT_TRUE(probe.seen);
    EXPECT_TRUE(finished.wait(1000));
    EXPECT_TRUE(QFile::exists(ProgramFile(QStringLiteral("lanxiu.ini"))));
}

TEST_F(ShellWindowTest, WithoutATrayALeftClickNeverHidesTheWindow)
{
    CSonviraDlg& w = Start();
    // With no tray there would be no icon to click for bringing the window back, so the same click
    // that normally hides it must do nothing.
    tray.available = false;
    tray.Click(ITrayIcon::Mouse::LeftButtonUp);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Seam(w).m_bVisible, 1);
}

TEST_F(ShellWindowTest, AHiddenWindowComesBackWhenTheTrayGoes)
{
    CSonviraDlg& w = Start();
    tray.Click(ITrayIcon::Mouse::LeftButtonUp);
    ASSERT_FALSE(w.isVisible());
    QTest::qWait(1200);
    EXPECT_FALSE(w.isVisible()) << "stays hidden while the tray can bring it back";
    // No click or call tells the window about this; the test changes only the fake's state and
    // gives the window up to three seconds to find out and show itself.
    tray.available = false;
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.isVisible(); }, 3000));
    EXPECT_EQ(Seam(w).m_bVisible, 1);
}

// --- a menu for panels that show it themselves (StatusNotifierItem)

TEST_F(ShellWindowTest, TheTrayIsHandedTheMenuWithItsBoldDefaultAndItsItemsWork)
{
    CSonviraDlg& w = Start();
    ASSERT_NE(tray.contextMenu, nullptr);
    const QMenu& menu = *tray.contextMenu;
    EXPECT_EQ(Texts(menu), QStringList({QStringLiteral("皮肤"), QStringLiteral("配置..."),
                                        QStringLiteral("桌面歌词"), QString(),
                                        QStringLiteral("关于"), QStringLiteral("退出")}));
    ASSERT_NE(menu.defaultAction(), nullptr);
    EXPECT_EQ(menu.defaultAction()->text(), QStringLiteral("皮肤"));
    EXPECT_TRUE(menu.defaultAction()->font().bold());

    // The panel triggers the chosen item; the hidden window stays hidden behind the About box.
    tray.Click(ITrayIcon::Mouse::LeftButtonUp);
    bool opened = false;
    WhenModal<CAboutDlg>([&opened](CAboutDlg&) { opened = true; });
    ItemOf(menu, QStringLiteral("关于"))->trigger();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ShellWindowTest, AFirstRunsSwingIsNeverFasterThanTheLeastSavedInterval)
{
    CSonviraDlg& w = Start();
    // Zero must not reach the timer as it is: a QTimer with an interval of 0 fires on each pass of
    // the event loop and would redraw the icon without a pause.
    ASSERT_EQ(Seam(w).m_settings.nDelays, 0u) << "a first run: no settings file";
    Seam(w).m_settings.bAnimated = false;
    w.Player().SetPaths({TestMedia::Tone(QStringLiteral("wav"), 3.0)});
    w.FillList(w.Player().Paths());
    Seam(w).m_listSongs->setCurrentIndex(Seam(w).m_listSongs->model()->index(0, 0));
    w.OnDblclkSongList();
    ASSERT_TRUE(w.Player().IsPlaying());
    // Only the check box is changed and the delay is left as the dialog shows it, so the interval
    // of at least 100 does not come from anything typed here.
    ConfigureFromTheTray([](CConfDialog& dialog) { dialog.AnimatedCheck()->setChecked(true); });
    ASSERT_TRUE(Seam(w).m_settings.bAnimated);
    EXPECT_TRUE(Seam(w).m_traySwing.isActive());
    EXPECT_GE(Seam(w).m_traySwing.interval(), 100);
}

namespace
{
// The boxes of the player that are open: its dialogs on screen other than the window.
int OpenBoxes(const QWidget& window)
{
    int open = 0;
    // The main window is a QDialog as well, so it has to be left out by address. Menus and other
    // top-level widgets drop out at the cast, and dialogs that exist but are hidden do not count.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != &window && widget->isVisible() && qobject_cast<QDialog*>(widget) != nullptr)
            ++open;
    return open;
}

// The id the tray menu's item of this text has over dbusmenu.
int DBusMenuId(const QDBusConnection& client, const QString& service, const QString& label)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/MenuBar"),
                                                       QStringLiteral("com.canonical.dbusmenu"),
                                                       QStringLiteral("GetLayout"));
    // Asks for the whole tree: parent 0 is the root, depth -1 sets no limit, and an empty list of
    // names requests all properties.
    call.setArguments({0, -1, QStringList()});
    const QDBusMessage reply = PrivateBus::Call(client, call);
    // A good reply holds two values, a revision number and the layout. An error reply does not,
    // and gives -1, as does a label that is not found.
    if (reply.arguments().size() != 2)
        return -1;
    const QDBusArgument layout = reply.arguments().at(1).value<QDBusArgument>();
    int found = -1;
    int id = -1;
    QVariantMap properties;
    // Read to the end: a reader left inside a structure is never freed.
    layout.beginStructure();
    // A layout node is an id, its properties and an array of children, each child being such a
    // node wrapped in a variant. Only the first level below the root is searched.
    layout >> id >> properties;
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        const QDBusArgument item = child.variant().value<QDBusArgument>();
        item.beginStructure();
        item >> id >> properties;
        item.endStructure();
        if (properties.value(QStringLiteral("label")).toString() == label)
            found = id;
    }
    layout.endArray();
    layout.endStructure();
    return found;
}
} // namespace

TEST_F(ShellWindowTest, ClicksOverDBusMenuWhileABoxIsOpenOpenNoOtherAndExitStillEnds)
{
    CSonviraDlg& w = Start();
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    CSdBusConnection connection(bus.Address());
    ASSERT_TRUE(connection.IsOpen());
    ASSERT_NE(tray.contextMenu, nullptr);
    CDBusMenuExporter exporter(connection, "/MenuBar", *tray.contextMenu);
    ASSERT_TRUE(exporter.IsExported());
    const QDBusConnection client = bus.Connect();
    const QString service = connection.UniqueName();
    const int about = DBusMenuId(client, service, QStringLiteral("关于"));
    const int skin = DBusMenuId(client, service, QStringLiteral("皮肤"));
    const int config = DBusMenuId(client, service, QStringLiteral("配置..."));
    const int quit = DBusMenuId(client, service, QStringLiteral("退出"));
    // 0 is the root of the menu and -1 means not found, so a usable item has an id above 0.
    ASSERT_TRUE(about > 0 && skin > 0 && config > 0 && quit > 0);

    // The panel sends its clicks and goes on; each answer comes once the click is taken.
    const auto click = [&](int id, const std::function<void()>& then = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/MenuBar"),
                                                           QStringLiteral("com.canonical.dbusmenu"),
                                                           QStringLiteral("Event"));
        // The values are the item's id, the kind of event, a data value that is not needed for a
        // click, and a timestamp. The last is written 0u because the interface declares it
        // unsigned, and a signed 0 would give the call another signature.
        call.setArguments(
            {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        // asyncCall returns at once, so the loop below can send its clicks without waiting for any
        // answer. The watcher deletes itself when its answer arrives, and then is captured by copy
        // because this function has long returned by that time.
        auto* watcher = new QDBusPendingCallWatcher(client.asyncCall(call), &w);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &w,
                         [then](QDBusPendingCallWatcher* done) {
                             done->deleteLater();
                             if (then)
                                 then();
                         });
    };

    // Should boxes pile up, they are closed, so that the test ends in a failure, not a hang.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&w] {
        ADD_FAILURE() << "boxes still open: " << OpenBoxes(w);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QDialog*>(widget); box != nullptr && box != &w)
                box->reject();
    });
    rescue.start(30000);

    // The first click opens the About box; the rest come while its own loop runs.
    constexpr int kClicks = 300;
    int openAfterTheClicks = -1;
    QSignalSpy finished(&w, &QDialog::finished);
    for (int i = 0; i < kClicks; ++i) {
        // Of every ten clicks, number 1 opens the skins, number 2 the configuration and the other
        // eight the About box. For i = 0 that is About, for i = 11 the skins, so clicks for other
        // dialogs arrive while the first box is open.
        const int id = i % 10 == 1 ? skin : i % 10 == 2 ? config : about;
        // Only the last click, i = 299, carries a follow-up. It refers to local variables, which
        // stay alive because the test waits below for the exit that this follow-up sets off.
        click(
            id, i + 1 < kClicks ? std::function<void()>() : [&] {
                // Each click's command was posted before its answer was sent: all have run.
                QMetaObject::invokeMethod(
                    &w,
                    [&] {
                        // The boxes are counted before the exit is clicked, since the exit closes
                        // the open one and the count would then say nothing about boxes piling up.
                        openAfterTheClicks = OpenBoxes(w);
                        click(quit);
                    },
                    Qt::QueuedConnection);
            });
    }
    // The exit click arrives while the About box is still running its own loop, so finishing at
    // all shows that an open box does not hold the exit back.
    TRY_EQ_WITHIN(finished.size(), 1, 30000);
    EXPECT_EQ(openAfterTheClicks, 1) << "one box at a time, as from the window";
    EXPECT_EQ(OpenBoxes(w), 0) << "the exit cancelled the box";
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFile::exists(ProgramFile(QStringLiteral("lanxiu.ini"))));
}
