// The desktop lyrics driven by the real device on the null output: the song's lyrics or its
// name, the line and the fill where the song is, the skin's colours, and its state in lanxiu.ini.
#include "audio/CMci.h"
#include "lyrics/CDesktopLyrics.h"
#include "lyrics/CDesktopLyricsWindow.h"
#include "settings/CLyricsSettingsFile.h"
#include "support/ReadOnlyScope.h"
#include "support/TempDirTest.h"
#include "support/TestMedia.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace
{
// Drives the desktop lyrics against a real device whose sound goes to the null output, with songs
// and lyrics files made in a temporary folder. A test opens and plays a song, has the lyrics
// follow the device, then reads back the window's rows, fill, colours or line times. The lyrics
// take up a change of song, a seek or a pause through Follow, so it comes after each of these;
// between such calls their timers need the event loop, which the waits keep running. State that
// must outlive a session goes through lanxiu.ini or the .lrc file, and is checked with a second
// device and a second lyrics object.
const QByteArray kLrc = QByteArrayLiteral("[ti:青花瓷]\n[ar:周杰伦]\n"
                                          "[00:00.50]<00:00.50>天<00:01.00>青<00:01.50>色\n"
                                          "[00:02.00]等烟雨\n"
                                          "[00:03.00]而我在等你\n");

class DesktopLyricsTest : public TempDirTest
{
protected:
    // A song of `seconds` in the temporary folder, with lyrics beside it when given.
    QString Song(const QString& name, double seconds, const QByteArray& lrc = {})
    {
        // The .lrc gets the same base name in the same folder, which is how the lyrics are matched
        // to the song.
        const QString path = QDir(Dir()).filePath(name + QStringLiteral(".wav"));
        // QFile::copy does not replace an existing file, so a test uses each song name once.
        QFile::copy(TestMedia::Tone(QStringLiteral("wav"), seconds), path);
        // Without bytes no .lrc is written at all, so the song counts as one without lyrics, not
        // as one with an empty sheet.
        if (!lrc.isEmpty())
            Write(name + QStringLiteral(".lrc"), lrc);
        return path;
    }

    void Play(const QString& path)
    {
        ASSERT_TRUE(mci.Open(path));
        mci.Play();
        lyrics.Follow();
    }

    // The window exists while the lyrics are switched off, so its rows and visibility can be read
    // before SetShown.
    CDesktopLyricsWindow& Window() { return *lyrics.Window(); }

    // Declared before lyrics, which is built on it: members are destroyed in reverse order, so the
    // device outlives the lyrics that follow it.
    CMci mci{AudioOutputKind::Null};
    CDesktopLyrics lyrics{mci, QString()};
};

TEST_F(DesktopLyricsTest, ShowsTheTitleAndFirstLineThenFollowsTheSong)
{
    lyrics.SetShown(true);
    Play(Song(QStringLiteral("qhc"), 4.0, kLrc));
    EXPECT_TRUE(Window().isVisible());
    // The first stamp is at 0.5 s, so just after the start the top row still has the title and
    // artist from the ti and ar tags, and the first line waits below.
    EXPECT_EQ(Window().RowText(0), QStringLiteral("青花瓷 - 周杰伦"));
    EXPECT_EQ(Window().RowText(1), QStringLiteral("天青色"));
    EXPECT_EQ(lyrics.Text(), QStringLiteral("天青色\n等烟雨\n而我在等你"));

    // Line 0 sings in the bottom row, line 1 waits in the top one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lyrics.Tracker().CurrentLine() == 0; }, 3000));
    EXPECT_EQ(Window().RowText(1), QStringLiteral("天青色"));
    EXPECT_EQ(Window().RowText(0), QStringLiteral("等烟雨"));
    EXPECT_EQ(Window().FillRow(), 1);
    // Word by word: the fill grows while the words are sung.
    const int early = Window().FillX();
    // A rise of more than 10 tells real movement from a fill that has merely been set once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window().FillX() > early + 10; }, 2000));

    // A seek moves line and fill at once.
    mci.Seek(3100);
    lyrics.Follow();
    EXPECT_EQ(lyrics.Tracker().CurrentLine(), 2);
    EXPECT_EQ(Window().RowText(1), QStringLiteral("而我在等你"));
    EXPECT_EQ(Window().RowText(0), QString());
    EXPECT_EQ(Window().FillRow(), 1);

    // Paused, the fill stands still.
    mci.Pause();
    lyrics.Follow();
    // Read only after Follow has passed the pause on; the 200 ms of event loop that come next
    // would show a timer still moving the fill.
    const int held = Window().FillX();
    QTest::qWait(200);
    EXPECT_EQ(Window().FillX(), held);
}

TEST_F(DesktopLyricsTest, ASongWithoutLyricsShowsItsName)
{
    lyrics.SetShown(true);
    // The text shown before any song has been opened.
    EXPECT_EQ(Window().RowText(0), QStringLiteral("澜岫音乐伴侣"));
    Play(Song(QStringLiteral("晴天"), 1.0));
    EXPECT_EQ(Window().RowText(0), QStringLiteral("晴天"));
    EXPECT_EQ(Window().RowText(1), QString());
    EXPECT_TRUE(lyrics.Text().isEmpty());
    // The next song brings its own lyrics, and the one after that its name again.
    Play(Song(QStringLiteral("qhc"), 1.0, kLrc));
    EXPECT_EQ(Window().RowText(0), QStringLiteral("青花瓷 - 周杰伦"));
    Play(Song(QStringLiteral("稻香"), 1.0));
    EXPECT_EQ(Window().RowText(0), QStringLiteral("稻香"));
    EXPECT_EQ(Window().RowText(1), QString());
}

TEST_F(DesktopLyricsTest, ASongWithoutLyricsShowsTheNameItsTagsGive)
{
    lyrics.SetShown(true);
    const QString tagged = TestMedia::Tagged(QStringLiteral("gbk_v23"), QStringLiteral("mp3"));
    const QString bare = QDir(Dir()).filePath(QStringLiteral("01.mp3"));
    // Both songs carry the same tags and differ only in that 02 gets a .lrc, so the different
    // titles below can come only from the lyrics.
    const QString named = QDir(Dir()).filePath(QStringLiteral("02.mp3"));
    ASSERT_TRUE(QFile::copy(tagged, bare));
    ASSERT_TRUE(QFile::copy(tagged, named));
    Play(bare);
    EXPECT_EQ(Window().RowText(0), QStringLiteral("爱你一万年 - 刘德华"));
    // Lyrics that name the song win over the tags.
    Write(QStringLiteral("02.lrc"), kLrc);
    Play(named);
    EXPECT_EQ(Window().RowText(0), QStringLiteral("青花瓷 - 周杰伦"));
}

TEST_F(DesktopLyricsTest, UnsyncedLyricsPageThroughTheSongWithoutFill)
{
    lyrics.SetShown(true);
    // None of the four lines has a time, so the current line has to come from how far the song has
    // played. The wait below is as long as the song.
    Play(Song(QStringLiteral("plain"), 2.0, QByteArrayLiteral("第一句\n第二句\n第三句\n第四句")));
    EXPECT_EQ(lyrics.Tracker().CurrentLine(), 0) << "the first line shows from the start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return lyrics.Tracker().CurrentLine() == 1; }, 2000));
    // -1 means that no row is filled; timed lyrics gave row 1 here.
    EXPECT_EQ(Window().FillRow(), -1);
    EXPECT_EQ(lyrics.Text(), QStringLiteral("第一句\n第二句\n第三句\n第四句"));
}

TEST_F(DesktopLyricsTest, SwitchedOffItRunsNoTimersButStillKnowsTheWords)
{
    Play(Song(QStringLiteral("qhc"), 2.0, kLrc));
    EXPECT_FALSE(Window().isVisible());
    EXPECT_FALSE(lyrics.Tracker().IsScheduled());
    EXPECT_EQ(lyrics.Text(), QStringLiteral("天青色\n等烟雨\n而我在等你"));
    // The song is already playing, so switching on must start the timers by itself, with no
    // further Follow.
    lyrics.ToggleAction()->trigger();
    EXPECT_TRUE(lyrics.IsShown());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(lyrics.Tracker().IsScheduled());
    // Locking can be chosen only while the lyrics are shown.
    EXPECT_TRUE(lyrics.LockAction()->isEnabled());
    lyrics.ToggleAction()->trigger();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_FALSE(lyrics.Tracker().IsScheduled());
    EXPECT_FALSE(lyrics.LockAction()->isEnabled());
}

TEST_F(DesktopLyricsTest, TakesItsColoursFromTheSkin)
{
    QDialog player;
    auto* text = new QLabel(&player);
    text->setObjectName(QStringLiteral("sampleText"));
    auto* accent = new QLabel(&player);
    accent->setObjectName(QStringLiteral("sampleAccent"));
    // The style sheet picks the labels by object name, so each colour reaches the window only
    // through its own label.
    qApp->setStyleSheet(QStringLiteral(
        "QLabel#sampleText { color: #102030; } QLabel#sampleAccent { color: #c04010; }"));
    lyrics.FollowSkinOf(*text, *accent);
    EXPECT_EQ(Window().TextColour(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(Window().FillColour(), QColor(0xc0, 0x40, 0x10));
    // Another skin.
    qApp->setStyleSheet(QStringLiteral(
        "QLabel#sampleText { color: #f0f0e0; } QLabel#sampleAccent { color: #ffcc00; }"));
    // FollowSkinOf is not called again: the new colours must arrive by themselves, and may need
    // the event loop to do so.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Window().TextColour() == QColor(0xf0, 0xf0, 0xe0); }, 1000));
    EXPECT_EQ(Window().FillColour(), QColor(0xff, 0xcc, 0x00));
    // The style sheet belongs to the whole application, so it is cleared for the tests that run
    // after this one.
    qApp->setStyleSheet(QString());
}

TEST_F(DesktopLyricsTest, KeepsItsStateInItsOwnSectionOfLanxiuIni)
{
    const QByteArray configuration =
        "[configuration]\nMod=2\nVolume=300\nLastSong=/music/a.mp3\nLastSongFunctional=1\n"
        "AutoRun=0\nAnimated=1\nDelays=100\n";
    const QString ini =
        Write(QStringLiteral("lanxiu.ini"), configuration + "\n[other]\nkey=value\n");

    lyrics.SetShown(true);
    lyrics.SetPixelSize(40);
    Window().move(123, 456);
    lyrics.SetLocked(true);
    lyrics.SaveState(ini);

    const QByteArray saved = Contents(ini);
    // Compared byte for byte: saving the lyrics must not reorder or rewrite the settings of the
    // other sections.
    EXPECT_TRUE(saved.startsWith(configuration)) << saved.constData();
    EXPECT_TRUE(saved.contains("[other]\nkey=value\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("[lyrics]\nShow=1\nX=123\nY=456\nSize=40\nLocked=1\n"))
        << saved.constData();

    // Stands for the next start of the program: the new pair shares nothing with the first but the
    // file.
    CMci other(AudioOutputKind::Null);
    CDesktopLyrics again(other, QString());
    again.LoadState(ini);
    EXPECT_TRUE(again.IsShown());
    // IsShown holds as soon as the state is loaded, while the window itself may appear a little
    // later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.Window()->isVisible(); }, 1000));
    EXPECT_EQ(again.Window()->pos(), QPoint(123, 456));
    EXPECT_EQ(again.Window()->PixelSize(), 40);
    EXPECT_TRUE(again.Window()->IsLocked());
    EXPECT_TRUE(again.LockAction()->isChecked());
}

TEST_F(DesktopLyricsTest, APlaceOffEveryScreenIsForgotten)
{
    // Size and Locked are left out, so this also loads a section with missing keys.
    const QString ini =
        Write(QStringLiteral("lanxiu.ini"), "[lyrics]\nShow=1\nX=-40000\nY=90000\n");
    lyrics.LoadState(ini);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window().isVisible(); }, 1000));
    EXPECT_EQ(Window().pos(), Window().DefaultPlace());
}

TEST_F(DesktopLyricsTest, PutsItsSwitchesInTheMenuAndCtrlLOnTheWindow)
{
    QDialog player;
    QMenu menu(&player);
    lyrics.AttachTo(player, menu);
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << action->text();
    EXPECT_EQ(texts, QStringList({QStringLiteral("桌面歌词"), QStringLiteral("锁定桌面歌词")}));
    player.show();
    // Qt delivers a shortcut only in the active window, so the key press has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&player));
    QTest::keyClick(&player, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(lyrics.IsShown());
    QTest::keyClick(&player, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(lyrics.IsShown());
}

// The start of each line in milliseconds, with the offset already applied.
QList<qint64> Times(const CLyrics& lyrics)
{
    QList<qint64> times;
    for (const LyricLine& line : lyrics.arrLines)
        times << line.timeMs;
    return times;
}

TEST_F(DesktopLyricsTest, ItsMenuMovesTheLyricsInTenthsOfASecondIntoTheLyricsFile)
{
    QStringList texts;
    for (QAction* action : Window().actions())
        if (!action->isSeparator())
            texts << action->text();
    EXPECT_EQ(texts, QStringList({QStringLiteral("放大歌词"), QStringLiteral("缩小歌词"),
                                  QStringLiteral("提前 0.1 秒"), QStringLiteral("延后 0.1 秒"),
                                  QStringLiteral("恢复"), QStringLiteral("锁定桌面歌词"),
                                  QStringLiteral("桌面歌词")}));

    lyrics.SetShown(true);
    Play(Song(QStringLiteral("qhc"), 4.0, "[offset:50]\n[00:02.00]等烟雨\n[00:03.00]而我在等你\n"));
    // A positive offset makes lines come earlier: 2000 - 50 = 1950 and 3000 - 50 = 2950.
    EXPECT_EQ(Times(lyrics.Lyrics()), (QList<qint64>{1950, 2950}));
    ASSERT_TRUE(lyrics.EarlierAction()->isEnabled());
    lyrics.EarlierAction()->trigger();
    EXPECT_EQ(Times(lyrics.Lyrics()), (QList<qint64>{1850, 2850}));
    // The tracker must move along with the lyrics, or the line shown would still change at the old
    // time.
    EXPECT_EQ(lyrics.Tracker().Lyrics().arrLines.at(0).timeMs, 1850);
    const QString lrc = QDir(Dir()).filePath(QStringLiteral("qhc.lrc"));
    // One step earlier adds 100 to the offset, 50 + 100 = 150, and is in the file at once, without
    // SaveState.
    EXPECT_TRUE(Contents(lrc).startsWith("[offset:150]\n")) << Contents(lrc).constData();
    lyrics.LaterAction()->trigger();
    lyrics.LaterAction()->trigger();
    // Two steps later take 200 off, 150 - 200 = -50, so the first line moves to 2000 + 50 = 2050.
    EXPECT_EQ(Times(lyrics.Lyrics()), (QList<qint64>{2050, 3050}));
    lyrics.ResetOffsetAction()->trigger();
    // Reset goes back to the offset the file came with, 50 and not 0, and the file gets its first
    // bytes back.
    EXPECT_EQ(Times(lyrics.Lyrics()), (QList<qint64>{1950, 2950}));
    EXPECT_EQ(Contents(lrc), QByteArray("[offset:50]\n[00:02.00]等烟雨\n[00:03.00]而我在等你\n"));
}

TEST_F(DesktopLyricsTest, OffsetsOfLyricsThatCannotBeWrittenAreKeptBesideTheSettings)
{
    // The song has a folder of its own, so that folder can be made read-only while lanxiu.ini
    // beside it stays writable.
    QDir(Dir()).mkdir(QStringLiteral("songs"));
    const QString song = QDir(Dir()).filePath(QStringLiteral("songs/qhc.wav"));
    QFile::copy(TestMedia::Tone(QStringLiteral("wav"), 4.0), song);
    const QByteArray bytes("[00:02.00]等烟雨\n");
    Write(QStringLiteral("songs/qhc.lrc"), bytes);
    const QString ini = Write(QStringLiteral("lanxiu.ini"), QByteArray());
    Play(song);
    {
        ReadOnlyScope readOnly(Dir(), QDir(Dir()).filePath(QStringLiteral("songs")));
        lyrics.LaterAction()->trigger();
    }
    // The step counts in memory even though the .lrc could not take it: 2000 + 100 = 2100.
    EXPECT_EQ(Times(lyrics.Lyrics()), (QList<qint64>{2100}));
    EXPECT_EQ(Contents(QDir(Dir()).filePath(QStringLiteral("songs/qhc.lrc"))), bytes);
    // Saved after the read-only scope has ended; this is what carries the offset over to the next
    // session.
    ASSERT_TRUE(lyrics.SaveState(ini));

    CMci other(AudioOutputKind::Null);
    CDesktopLyrics again(other, QString());
    // The state is loaded before the song is followed, so the kept offset is known when its lyrics
    // are read. The .lrc still says 2000, so 2100 can come only from lanxiu.ini.
    again.LoadState(ini);
    ASSERT_TRUE(other.Open(song));
    again.Follow();
    EXPECT_EQ(Times(again.Lyrics()), (QList<qint64>{2100}));
}

TEST_F(DesktopLyricsTest, UnsyncedLyricsCannotBeMoved)
{
    Play(Song(QStringLiteral("plain"), 2.0, "天青色\n等烟雨\n"));
    // Lines without times have nothing to shift. That the lyrics are hidden is not the reason: the
    // test above moves timed ones without showing them.
    EXPECT_FALSE(lyrics.EarlierAction()->isEnabled());
    EXPECT_FALSE(lyrics.LaterAction()->isEnabled());
    EXPECT_FALSE(lyrics.ResetOffsetAction()->isEnabled());
}
} // namespace
