// The player window with its lyrics: the switches in its menus and Ctrl+L, the lyrics moving
// with its own transport, their state saved at exit, and the words on MPRIS.
#include "PlayerFixture.h"

#include "app/CAdjustProgress.h"
#include "desktop/COpenableFiles.h"
#include "lyrics/CDesktopLyrics.h"
#include "lyrics/CDesktopLyricsWindow.h"
#include "mpris/CMprisPlayerAdaptor.h"
#include "mpris/CSonviraMediaPlayer.h"
#include "player/CPathOpener.h"
#include "shell/FakeTrayIcon.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace
{
// The times fit the 3-second tone: the first line comes soon after the start, and the second
// leaves half the song for a seek to land behind it.
const QByteArray kLrc = QByteArrayLiteral("[00:00.20]天青色等烟雨\n[00:01.50]而我在等你\n");

// Puts a 3-second song and its lyrics side by side in the program folder. Tests that need the tray
// use StartWithTray, the others Start.
class LyricsWindowTest : public PlayerFixture
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The song and the .lrc share folder and base name, which is how the lyrics are found.
        // Renaming one means renaming the other.
        song = ProgramFile(QStringLiteral("青花瓷.wav"));
        ASSERT_TRUE(QFile::copy(TestMedia::Tone(QStringLiteral("wav"), 3.0), song));
        QFile lrc(ProgramFile(QStringLiteral("青花瓷.lrc")));
        ASSERT_TRUE(lrc.open(QIODevice::WriteOnly));
        // The file is flushed and closed when lrc goes out of scope, before a test can read it.
        lrc.write(kLrc);
    }

    // The window goes before the tray icon it talks to.
    void TearDown() override { dlg.reset(); }

    // Builds the window with the fake tray connected. The options carry plain pointers to prompts
    // and tray, so both must outlive the window. The returned reference ends with dlg.
    CSonviraDlg& StartWithTray()
    {
        CSonviraOptions options;
        options.prompts = &prompts;
        options.output = AudioOutputKind::Null;
        options.programDir = ProgramDir();
        options.tray = &tray;
        dlg = std::make_unique<CSonviraDlg>(options);
        return *dlg;
    }

    // Goes straight to the player, not through the window's own PlaySong, so the lyrics have to
    // follow the player by themselves.
    void PlaySong(CSonviraDlg& w)
    {
        ASSERT_TRUE(w.Player().OpenSong(song));
        w.Player().PlayCurrent();
    }

    QString song;
    FakeTrayIcon tray;
};

TEST_F(LyricsWindowTest, AfterAFailedOpenNothingOfThatSongIsShown)
{
    CSonviraDlg& w = Start();
    QFile lrc(ProgramFile(QStringLiteral("不在了.lrc")));
    ASSERT_TRUE(lrc.open(QIODevice::WriteOnly));
    lrc.write("[00:00.20]这首歌已经不在了\n");
    // Closed by hand because lrc lives until the end of the test, and unflushed words would not be
    // on disk when the song is opened.
    lrc.close();
    PlaySong(w);
    ASSERT_FALSE(w.LyricsText().isEmpty());
    // The .lrc exists but the song does not, so its words must not appear, and those of the song
    // before must go too.
    EXPECT_FALSE(w.PlaySong(ProgramFile(QStringLiteral("不在了.wav"))));
    EXPECT_EQ(w.LyricsText(), QString());
    // The same song can be played again once it is there.
    ASSERT_TRUE(QFile::copy(song, ProgramFile(QStringLiteral("不在了.wav"))));
    EXPECT_TRUE(w.PlaySong(ProgramFile(QStringLiteral("不在了.wav"))));
    EXPECT_EQ(w.LyricsText(), QStringLiteral("这首歌已经不在了"));
}

TEST_F(LyricsWindowTest, BackgroundMenuTrayMenuAndCtrlLSwitchIt)
{
    CSonviraDlg& w = StartWithTray();
    auto* toggle = w.findChild<QAction*>(QStringLiteral("lyricsAction"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), QStringLiteral("桌面歌词"));
    auto* menu = w.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(toggle));
    EXPECT_TRUE(menu->actions().contains(Seam(w).m_lyrics->LockAction()));
    EXPECT_FALSE(Seam(w).m_lyrics->IsShown()) << "off on a first start";

    toggle->trigger();
    EXPECT_TRUE(Seam(w).m_lyrics->Window()->isVisible());

    // The choice stays set, so each right click below picks the same entry and switches the lyrics
    // over again.
    tray.choose = QStringLiteral("桌面歌词");
    tray.Click(ITrayIcon::Mouse::RightButtonUp);
    EXPECT_FALSE(Seam(w).m_lyrics->IsShown());
    tray.Click(ITrayIcon::Mouse::RightButtonUp);
    EXPECT_TRUE(Seam(w).m_lyrics->IsShown());

    w.show();
    // The shortcut works only in the active window, so the key must wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(Seam(w).m_lyrics->IsShown());
    QTest::keyClick(Seam(w).m_pauseButton, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(Seam(w).m_lyrics->IsShown()) << "whichever control has the focus";
}

TEST_F(LyricsWindowTest, FollowsPlayPauseSeekAndStop)
{
    CSonviraDlg& w = Start();
    Seam(w).m_lyrics->SetShown(true);
    CDesktopLyricsWindow& window = *Seam(w).m_lyrics->Window();
    EXPECT_EQ(window.RowText(0), QStringLiteral("澜岫音乐伴侣"));
    PlaySong(w);
    // Until 0.20 seconds no line is due: the title stands in the first row and the coming line in
    // the second.
    EXPECT_EQ(window.RowText(0), QStringLiteral("青花瓷"));
    EXPECT_EQ(window.RowText(1), QStringLiteral("天青色等烟雨"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Seam(w).m_lyrics->Tracker().CurrentLine() == 0; }, 2000));

    // OnPause is a toggle; the second call resumes and must schedule the next line again.
    w.OnPause();
    EXPECT_FALSE(Seam(w).m_lyrics->Tracker().IsScheduled()) << "paused, nothing is waited for";
    w.OnPause();
    EXPECT_TRUE(Seam(w).m_lyrics->Tracker().IsScheduled());

    // A click on the progress bar near the end: the last line at once.
    w.OnSeekRequest(0.9);
    EXPECT_EQ(Seam(w).m_lyrics->Tracker().CurrentLine(), 1);
    EXPECT_EQ(window.RowText(0), QStringLiteral("而我在等你"));

    w.OnStop();
    EXPECT_FALSE(Seam(w).m_lyrics->Tracker().IsScheduled());
}

TEST_F(LyricsWindowTest, StateIsSavedAtExitInItsOwnSection)
{
    CSonviraDlg& w = Start();
    w.Player().SetPlayMode(2);
    Seam(w).m_lyrics->SetShown(true);
    Seam(w).m_lyrics->SetPixelSize(36);
    Seam(w).m_lyrics->Window()->move(77, 88);
    // The settings are written as the window closes; w is not valid after this.
    dlg.reset();

    QFile file(ProgramFile(QStringLiteral("lanxiu.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    // Compared from the first byte, so the order of these keys counts as well. LastSong is empty
    // because nothing was played.
    EXPECT_TRUE(
        ini.startsWith("[configuration]\nMod=2\nVolume=300\nLastSong=\nLastSongFunctional=0\n"
                       "AutoRun=0\nAnimated=0\nDelays=100\n"))
        << ini.constData();
    // One unbroken string, so the section must hold these keys in this order with nothing between
    // them.
    EXPECT_TRUE(ini.contains("\n[lyrics]\nShow=1\nX=77\nY=88\nSize=36\nLocked=0\n"))
        << ini.constData();

    CSonviraDlg& again = Start();
    EXPECT_TRUE(Seam(again).m_lyrics->IsShown());
    EXPECT_EQ(Seam(again).m_lyrics->Window()->pos(), QPoint(77, 88));
    EXPECT_EQ(Seam(again).m_lyrics->Window()->PixelSize(), 36);
}

TEST_F(LyricsWindowTest, MprisCarriesTheWordsOfTheSongPlaying)
{
    CSonviraDlg& w = Start();
    CPathOpener opener(w.Player());
    // The words come from a callback that is asked anew for the metadata, so the same player
    // object shows the change after play and after stop.
    CSonviraMediaPlayer player(w.Player(), opener, {{}, {}, [&w] { return w.LyricsText(); }});
    QObject object;
    CMprisPlayerAdaptor adaptor(&object, player, std::make_shared<COpenableFiles>());
    // Without words the key is left out altogether, not sent with an empty text.
    EXPECT_FALSE(adaptor.GetMetadata().contains(QStringLiteral("xesam:asText")));
    PlaySong(w);
    // The time stamps are gone and the lines are joined by a newline, with none after the last.
    EXPECT_EQ(adaptor.GetMetadata().value(QStringLiteral("xesam:asText")).toString(),
              QStringLiteral("天青色等烟雨\n而我在等你"));
    w.OnStop();
    EXPECT_FALSE(adaptor.GetMetadata().contains(QStringLiteral("xesam:asText")));
}
} // namespace
