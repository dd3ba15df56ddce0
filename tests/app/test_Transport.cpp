/*
 * Drives the player window through its slots and through simulated mouse, key and wheel input,
 * then checks that window, player and device agree. After Start, most playback tests fill the
 * playlist with SetPlaylist, which feeds both the player and the list view, and begin a song with
 * PlayRow. Results are read back from the labels, buttons and timers and from the device's status.
 * Dialogs take their answers from prompts and record their messages there, so a file must be
 * queued before the action that asks for it. Songs run in real time, so playback checks wait for a
 * condition with a time limit.
 */
#include "PlayerFixture.h"

#include "app/CAdjustProgress.h"
#include "controls/CScrollStatic.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/CTrackEntry.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <array>
#include <functional>

namespace
{
// The title shown after a stop. A song that ends by itself in manual mode leaves the title empty
// instead.
const QString kPrompt = QStringLiteral("单击此处打开文件...");

class TransportTest : public PlayerFixture
{
protected:
    // Puts paths in the playlist and shows them, as a loaded playlist would.
    void SetPlaylist(CSonviraDlg& window, const QStringList& paths)
    {
        // SetPaths changes the player's list and FillList the rows on screen. Both are needed,
        // because SelectRow takes its index from the view's model while the next song is chosen
        // from the player's list.
        window.Player().SetPaths(paths);
        window.FillList(window.Player().Paths());
    }

    void SelectRow(CSonviraDlg& window, int row)
    {
        // A row the model does not have gives an invalid index, which clears the current row, so
        // the list must be filled first.
        Seam(window).m_listSongs->setCurrentIndex(Seam(window).m_listSongs->model()->index(row, 0));
    }

    // The double-click slot takes no row, so the row has to be made current before it is called.
    void PlayRow(CSonviraDlg& window, int row)
    {
        SelectRow(window, row);
        window.OnDblclkSongList();
    }
};
} // namespace

TEST_F(TransportTest, NextSongFollowsThePlayMode)
{
    // Paths that do not exist: Open fails but the device keeps the path as the current song.
    const QString a = QStringLiteral("/nonexistent/a.mp3");
    const QString b = QStringLiteral("/nonexistent/b.mp3");
    const QString c = QStringLiteral("/nonexistent/c.mp3");
    const QString other = QStringLiteral("/nonexistent/other.mp3");
    struct Case
    {
        int mode;
        QStringList list;
        QString current;
        QString expected;
    };
    // Mode 0 gives no next song, mode 1 steps and wraps, mode 2 repeats the current song, mode 3
    // draws at random and an unknown mode such as 7 acts like 0. In mode 1, c at the end of {a, b,
    // c} wraps to a, and a song not in the list leads to the first entry. The random cases use at
    // most one entry so that the result is fixed: an empty list gives the current song and {b} is
    // expected to give a, as listed.
    const Case cases[] = {
        {0, {a, b, c}, a, QString()},
        {1, {a, b, c}, a, b},
        {1, {a, b, c}, c, a},
        {1, {}, a, QString()},
        {1, {a}, a, a},
        {1, {a, b, c}, other, a},
        {1, {a, b, a, c}, a, c}, // after the last match
        {2, {a, b, c}, b, b},
        {2, {}, a, QString()},
        {2, {a, b}, other, other},
        {3, {}, a, a},
        {3, {b}, a, a},
        {7, {a, b}, a, QString()},
    };
    CSonviraDlg& window = Start();
    for (const Case& row : cases) {
        SCOPED_TRACE(
            QStringLiteral("mode %1 current %2").arg(row.mode).arg(row.current).toStdString());
        // Through the settings, since a stored mode out of the range is taken as it is.
        ChangeSettings(window.Player(),
                       [&](CSettings& settings) { settings.nPlayMode = row.mode; });
        window.Player().SetPaths(row.list);
        window.Player().Device().Open(row.current);
        EXPECT_EQ(window.Player().GetNextSong(), row.expected);
    }
}

TEST_F(TransportTest, RandomModeDrawsFromTheWholeList)
{
    CSonviraDlg& window = Start();
    window.Player().SetPlayMode(3);
    window.Player().SetPaths(QStringList{QStringLiteral("/x/1"), QStringLiteral("/x/2")});
    window.Player().Device().Open(QStringLiteral("/x/1"));
    const QString first = window.Player().GetNextSong();
    // The draw depends on the clock, so the test can ask no more than that the result is one of
    // the listed paths.
    EXPECT_TRUE(window.Player().Paths().contains(first));
    // Seeded with the time in whole seconds: a second draw in the same second repeats it.
    EXPECT_EQ(window.Player().GetNextSong(), first);
}

TEST_F(TransportTest, ModeBarSnapsToItsBands)
{
    CSonviraDlg& window = Start();
    // The bands are 0 to 24, 25 to 49, 50 to 74 and 75 to 100, and the rows test both edges of
    // each. The thumb snaps to the start of its band, so 74 goes back to 50, except in the last
    // band, where 75 goes up to 100.
    const struct
    {
        int position;
        int mode;
        int snapped;
        const char* text;
    } cases[] = {
        {0, 0, 0, "手动模式"},    {24, 0, 0, "手动模式"},    {25, 1, 25, "顺序模式"},
        {49, 1, 25, "顺序模式"},  {50, 2, 50, "循环模式"},   {74, 2, 50, "循环模式"},
        {75, 3, 100, "随机模式"}, {100, 3, 100, "随机模式"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Seam(window).m_modeBar->setValue(c.position);
        // The slot takes no argument: it works from the bar's present position and then moves the
        // bar to the snapped value, so setValue must come first.
        window.OnModeBarScroll();
        EXPECT_EQ(window.Player().PlayMode(), c.mode);
        EXPECT_EQ(Seam(window).m_modeBar->value(), c.snapped);
        EXPECT_EQ(Seam(window).m_modeLabel->text(), QString::fromUtf8(c.text));
    }
}

namespace
{
// Where on the mode bar a click pages up or down, as the style lays the bar out now.
QPoint TroughPoint(QScrollBar* bar, QStyle::SubControl page)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    // Styles read the direction from this state flag as well as from orientation, and initFrom
    // does not set it.
    option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, page, bar).center();
}

// Qt counts wheel turns in eighths of a degree, so a delta of 120 is one usual notch of 15
// degrees. The event is sent, not posted, so the bar has handled it on return.
void Wheel(QScrollBar* bar, int delta)
{
    const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
    QWheelEvent event(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &event);
}
} // namespace

TEST_F(TransportTest, ModeBarMovesOneModePerStepEachWay)
{
    // Four steps for three changes: the last one repeats the final mode to show that the bar stops
    // at its end and does not wrap. Going up from manual, the third step reaches random mode and
    // the fourth stays there.
    const QStringList up{QStringLiteral("顺序模式"), QStringLiteral("循环模式"),
                         QStringLiteral("随机模式"), QStringLiteral("随机模式")};
    const QStringList down{QStringLiteral("循环模式"), QStringLiteral("顺序模式"),
                           QStringLiteral("手动模式"), QStringLiteral("手动模式")};
    struct Input
    {
        const char* name;
        std::function<void(QScrollBar*, bool forward)> step;
    };
    const Input inputs[] = {
        {"arrow keys",
         [](QScrollBar* bar, bool forward) {
             QTest::keyClick(bar, forward ? Qt::Key_Right : Qt::Key_Left);
         }},
        {"page keys",
         [](QScrollBar* bar, bool forward) {
             // As on the volume slider: page up is the higher value.
             QTest::keyClick(bar, forward ? Qt::Key_PageUp : Qt::Key_PageDown);
         }},
        {"wheel", [](QScrollBar* bar, bool forward) { Wheel(bar, forward ? 120 : -120); }},
        {"trough clicks",
         [](QScrollBar* bar, bool forward) {
             const QPoint at = TroughPoint(bar, forward ? QStyle::SC_ScrollBarAddPage
                                                        : QStyle::SC_ScrollBarSubPage);
             // At either end the trough on that side is gone; the click lands on the thumb.
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               bar->rect().contains(at) ? at : bar->rect().center());
         }},
    };
    CSonviraDlg& window = Start();
    // The window must be on screen and laid out, since the trough points and wheel position come
    // from the bar's real size.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Indexed by play mode: the thumb position that belongs to modes 0 to 3.
    const std::array<int, 4> positions{0, 25, 50, 100};
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        // ShowPlayMode sets the bar and label, SetPlayMode the player's mode. Both go back to
        // manual, so the first forward step of each input starts from 0.
        window.ShowPlayMode(0);
        window.Player().SetPlayMode(0);
        // Forward has to run first: it leaves the bar in random mode, which is where the expected
        // texts of the way back begin.
        for (bool forward : {true, false}) {
            for (const QString& expected : forward ? up : down) {
                input.step(Seam(window).m_modeBar, forward);
                QApplication::processEvents();
                EXPECT_EQ(Seam(window).m_modeLabel->text(), expected);
                EXPECT_EQ(Seam(window).m_modeBar->value(),
                          positions.at(static_cast<size_t>(window.Player().PlayMode())));
            }
        }
    }
}

TEST_F(TransportTest, StoredModeOutsideTheRangeLeavesTheManualLook)
{
    CSonviraDlg& window = Start();
    // Mode 2 is shown first so that there is a look to lose. Mode 4 is past the last mode and
    // changes neither label nor bar, so both still show mode 2 at 50.
    window.ShowPlayMode(2);
    window.ShowPlayMode(4);
    EXPECT_EQ(Seam(window).m_modeLabel->text(), QStringLiteral("循环模式"));
    EXPECT_EQ(Seam(window).m_modeBar->value(), 50);
}

TEST_F(TransportTest, OpeningFromTheTitlePlaysAndScrolls)
{
    const QString song = TestMedia::Tone(QStringLiteral("mp3"), 3.0);
    ASSERT_FALSE(song.isEmpty());
    CSonviraDlg& window = Start();
    // The click on the title asks for a file at once, so the answer must be waiting.
    prompts.filesToOpen.push_back(song);
    QTest::mouseClick(Seam(window).m_titleLabel, Qt::LeftButton);

    EXPECT_EQ(window.Player().Paths(), QStringList{song});
    EXPECT_EQ(Seam(window).m_listSongs->model()->rowCount(), 1);
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_TRUE(Seam(window).m_pauseButton->isEnabled());
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("暂停"));
    EXPECT_TRUE(Seam(window).m_titleLabel->IsScrolling());
    EXPECT_EQ(Seam(window).m_titleLabel->Text(), song);
    EXPECT_EQ(window.TitleText(), song);
    EXPECT_EQ(window.Player().LastSong(), song);
    EXPECT_TRUE(Seam(window).m_playbackTick.isActive());
    // The tray swing is off in fresh settings, so its tick does not run.
    EXPECT_FALSE(Seam(window).m_traySwing.isActive());
    EXPECT_TRUE(prompts.lastFilter.isEmpty());
    // Positions are in milliseconds. One past 300 shows that the song really advances, which
    // IsPlaying alone does not.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) > 300; }, 3000));
    // The playback tick refreshes the label, so the text changes some time after the start. The
    // part behind the slash is the length, 00:03 for the three-second tone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Seam(window).m_timeLabel->text() != QStringLiteral("00:00/00:00"); }, 2000));
    EXPECT_TRUE(Seam(window).m_timeLabel->text().endsWith(QStringLiteral("/00:03")));
}

TEST_F(TransportTest, OpeningASongAlreadyInThePlaylistPlaysNothing)
{
    const QString song = TestMedia::Tone(QStringLiteral("wav"), 1.0);
    CSonviraDlg& window = Start();
    SetPlaylist(window, {song});
    prompts.filesToOpen.push_back(song);
    window.OnTitleClicked();
    EXPECT_FALSE(window.Player().IsPlaying());
    // The path is in the list already, so it is neither added again nor opened, and the user gets
    // no message.
    EXPECT_FALSE(window.Player().Device().IsOpen());
    EXPECT_EQ(window.Player().Paths().size(), 1);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(TransportTest, PauseResumeAndStop)
{
    const QString song = TestMedia::Tone(QStringLiteral("wav"), 3.0);
    CSonviraDlg& window = Start();
    SetPlaylist(window, {song});
    PlayRow(window, 0);
    ASSERT_TRUE(window.Player().IsPlaying());
    EXPECT_EQ(window.Player().Selected(), song);

    QTest::mouseClick(Seam(window).m_pauseButton, Qt::LeftButton);
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("恢复"));
    // A paused song counts as not playing, though the device still holds it. The button stays
    // enabled because it is now the way to resume.
    EXPECT_FALSE(window.Player().IsPlaying());
    EXPECT_TRUE(window.Player().Device().IsPaused());
    EXPECT_TRUE(Seam(window).m_pauseButton->isEnabled());

    QTest::mouseClick(Seam(window).m_pauseButton, Qt::LeftButton);
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("暂停"));
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_FALSE(window.Player().Device().IsPaused());

    QTest::mouseClick(Seam(window).m_pauseButton, Qt::LeftButton); // paused again, then stop
    // Moves the bar off zero so that the reset by the stop can be seen.
    Seam(window).m_progress->setValue(5000);
    QTest::mouseClick(Seam(window).m_stopButton, Qt::LeftButton);
    EXPECT_FALSE(window.Player().Device().IsOpen());
    // Stopping closes the device but keeps its path, so the song that was current is still known.
    EXPECT_EQ(window.Player().Device().GetPath(), song);
    EXPECT_FALSE(Seam(window).m_pauseButton->isEnabled());
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("恢复"));
    EXPECT_EQ(Seam(window).m_titleLabel->Text(), kPrompt);
    EXPECT_FALSE(Seam(window).m_titleLabel->IsScrolling());
    EXPECT_EQ(window.TitleText(), kPrompt);
    EXPECT_EQ(Seam(window).m_progress->value(), 0);
    EXPECT_FALSE(Seam(window).m_playbackTick.isActive());
    EXPECT_FALSE(Seam(window).m_traySwing.isActive());
    EXPECT_EQ(window.Player().LastSong(), song);
}

TEST_F(TransportTest, PreviousAndNextStartTheNeighbourLikeARowPlay)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 3.0, 440);
    const QString b = TestMedia::Tone(QStringLiteral("wav"), 3.0, 660);
    CSonviraDlg& window = Start();
    SetPlaylist(window, {a, b});
    PlayRow(window, 0);

    // Row 0 has no neighbour above it. The user is told, and the current song stays as it is.
    window.OnPrev();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("已经是第一首歌曲咯..."));
    EXPECT_EQ(window.Player().Device().GetPath(), a);

    // Stopped first, so that the next button has to start playback itself and bring back the pause
    // button and the tick.
    window.OnStop();
    Seam(window).m_volume->setValue(0);
    window.OnNext();
    EXPECT_EQ(window.Player().Device().GetPath(), b);
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_TRUE(Seam(window).m_pauseButton->isEnabled());
    EXPECT_TRUE(Seam(window).m_playbackTick.isActive());
    EXPECT_EQ(Seam(window).m_titleLabel->Text(), b);
    EXPECT_EQ(window.Player().LastSong(), b);

    // The buttons do not wrap round: at the last row the user gets a message, whereas mode 1 goes
    // back to the first song when the last one ends.
    window.OnNext();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("已经是最后一首歌曲咯..."));
    EXPECT_TRUE(prompts.messages[1].caption.isEmpty());
    EXPECT_EQ(window.Player().Device().GetPath(), b);

    window.OnPrev();
    EXPECT_EQ(window.Player().Device().GetPath(), a);
    // Still two messages, as a step that finds a neighbour says nothing.
    EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(TransportTest, SequentialModeStepsToTheNextFileAtTheEnd)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 0.6, 440);
    const QString b = TestMedia::Tone(QStringLiteral("wav"), 0.6, 550);
    CSonviraDlg& window = Start();
    window.Player().SetPlayMode(1);
    SetPlaylist(window, {a, b});
    PlayRow(window, 0);
    // A song shorter than a second is played to its end, then the next one starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Player().Device().GetPath() == b; }, 3000));
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_EQ(Seam(window).m_titleLabel->Text(), b);
    // The end of b wraps to the first entry, so a plays again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Player().Device().GetPath() == a; }, 3000));
}

// At a track's end the label names the song that follows as its start will, never by its entry.
TEST_F(TransportTest, AtATracksEndTheTitleNamesTheNextTrackByItsSheet)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TestMedia::AlbumImage album;
    // A sheet counts 75 frames to the second, so the index 00:00:30 puts track 2 at 0.4 s, halfway
    // through the 0.8 s image. Both tracks end quickly.
    ASSERT_TRUE(TestMedia::WriteAlbum(folder.path(), 0.8,
                                      "PERFORMER \"周杰伦\"\nFILE \"专辑.wav\" WAVE\n"
                                      "TRACK 01 AUDIO\nTITLE \"晴天\"\nINDEX 01 00:00:00\n"
                                      "TRACK 02 AUDIO\nTITLE \"夜曲\"\nINDEX 01 00:00:30\n",
                                      &album));
    // Both entries name the same image and sheet and differ in the track number alone.
    const QString first = CTrackEntry{album.image, album.sheet, 1}.ToEntry();
    const QString second = CTrackEntry{album.image, album.sheet, 2}.ToEntry();
    CSonviraDlg& window = Start();
    window.Player().SetPlayMode(1);
    SetPlaylist(window, {first, second});
    // After the window's own handler: what the label shows once the song has ended.
    QStringList shown;
    QObject::connect(&window.Player(), &CPlayer::songEnded, &window,
                     [&] { shown.append(Seam(window).m_titleLabel->Text()); });
    PlayRow(window, 0);
    // Track 1 plays on into track 2 in the same decoder; track 2's end reopens track 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 2; }, 5000));
    // The handler appends to a list local to this test, so playback is stopped before that list
    // goes away.
    window.Player().Stop();
    // More tracks may have ended while the wait was polling, so the first two are compared. The
    // end of track 1 names track 2, and the end of track 2 wraps to track 1.
    EXPECT_EQ(shown.mid(0, 2), (QStringList{QStringLiteral("02 夜曲 - 周杰伦"),
                                            QStringLiteral("01 晴天 - 周杰伦")}));
}

TEST_F(TransportTest, LoopModeReplaysTheSong)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 1.0, 440);
    CSonviraDlg& window = Start();
    window.Player().SetPlayMode(2);
    SetPlaylist(window, {a});
    PlayRow(window, 0);
    // The position has to pass 700 before it is awaited below 400. The second wait alone would
    // succeed right after the start, without any replay.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) > 700; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) < 400; }, 3000));
    EXPECT_TRUE(window.Player().Device().IsOpen());
    EXPECT_EQ(window.Player().Device().GetPath(), a);
    EXPECT_TRUE(window.Player().IsPlaying());
}

TEST_F(TransportTest, ManualModeStopsAtTheEndAndKeepsTheButtons)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 0.5);
    CSonviraDlg& window = Start();
    SetPlaylist(window, {a});
    PlayRow(window, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Player().Device().IsOpen(); }, 3000));
    EXPECT_FALSE(window.Player().IsPlaying());
    EXPECT_TRUE(Seam(window).m_titleLabel->Text().isEmpty());
    // Unlike a stop by the button, the natural end leaves the tick running and the pause button
    // enabled with its playing text.
    EXPECT_TRUE(Seam(window).m_playbackTick.isActive());
    EXPECT_TRUE(Seam(window).m_pauseButton->isEnabled());
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("暂停"));
    // Gives the running tick time to refresh the label and bar, which must stay at zero with the
    // device closed.
    QTest::qWait(250);
    EXPECT_EQ(Seam(window).m_timeLabel->text(), QStringLiteral("00:00/00:00"));
    EXPECT_EQ(Seam(window).m_progress->value(), 0);
}

TEST_F(TransportTest, ClickOnTheBarSeeksAndAPausedSongShowsPlaying)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 4.0);
    CSonviraDlg& window = Start();
    window.show();
    SetPlaylist(window, {a});
    PlayRow(window, 0);
    // Paused before the click, to show that a seek also resumes the song.
    window.OnPause();
    ASSERT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("恢复"));

    const QRect bar = Seam(window).m_progress->rect();
    QSignalSpy seek(Seam(window).m_progress, &CAdjustProgress::seekRequested);
    QTest::mouseClick(Seam(window).m_progress, Qt::LeftButton, {},
                      QPoint(bar.width() / 2, bar.height() / 2));
    ASSERT_EQ(seek.size(), 1);
    // The signal carries a fraction of the bar's width. The middle pixel gives about 0.5, and the
    // tolerance covers rounding to whole pixels.
    EXPECT_NEAR(seek.at(0).at(0).toDouble(), 0.5, 0.01);
    // The seek request is queued: it runs once the click has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Player().IsPlaying(); }, 1000));
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("暂停"));
    EXPECT_FALSE(window.Player().Device().IsPaused());
    // Half of the 4 s tone is 2000 ms. The margin allows for playback that has already moved on
    // since the seek.
    EXPECT_NEAR(static_cast<double>(window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION)),
                2000.0, 300.0);
}

TEST_F(TransportTest, ADragReleasedOffTheBarDoesNotSeek)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 4.0);
    CSonviraDlg& window = Start();
    window.show();
    SetPlaylist(window, {a});
    PlayRow(window, 0);
    CAdjustProgress* bar = Seam(window).m_progress;
    const int w = bar->width();
    const int y = bar->height() / 2;
    // The bar's pixels run from 0 to w - 1, so w is already outside. The release point alone
    // decides, as every press is in the middle.
    const struct
    {
        int releaseX;
        int releaseY;
        bool seeks;
    } cases[] = {
        {-40, y, false},     // dragged off the left end
        {w + 40, y, false},  // dragged off the right end
        {w / 2, -20, false}, // above the bar
        {w, y, false},       // just past the last pixel
        {w - 1, y, true},    // the last pixel: still short of the end
        {0, y, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.releaseX);
        // A new spy for each case, so the count starts from zero.
        QSignalSpy seek(bar, &CAdjustProgress::seekRequested);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(w / 2, y));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(c.releaseX, c.releaseY));
        ASSERT_EQ(seek.size(), c.seeks ? 1 : 0);
        if (c.seeks) {
            EXPECT_GE(seek.at(0).at(0).toDouble(), 0.0);
            EXPECT_LT(seek.at(0).at(0).toDouble(), 1.0);
        } else {
            // A seek runs from the event queue, so the queue is emptied first; otherwise the
            // position would be read before a wrong seek could act. The limit of 3000 lies well
            // short of the 4000 ms end.
            QApplication::processEvents();
            EXPECT_LT(window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION), 3000u)
                << "the song must not jump to its end";
        }
    }
}

TEST_F(TransportTest, ProgressClickKeepsThePositionWhileStopped)
{
    CSonviraDlg& window = Start();
    window.show();
    const QRect bar = Seam(window).m_progress->rect();
    QSignalSpy seek(Seam(window).m_progress, &CAdjustProgress::seekRequested);
    // The first pixel is a valid target: it requests a seek to 0, which is why two signals are
    // expected below.
    QTest::mouseClick(Seam(window).m_progress, Qt::LeftButton, {}, QPoint(0, bar.height() / 2));
    EXPECT_EQ(Seam(window).m_progress->value(), 0);
    QTest::mouseClick(Seam(window).m_progress, Qt::LeftButton, {},
                      QPoint(bar.width() / 4, bar.height() / 2));
    // The seek request is queued.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(seek.size(), 2);
    // The bar's range is 10000, so a click at a quarter of the width gives about 2500. The
    // expected value is computed in float and cut to an int, so the comparison can be exact.
    EXPECT_EQ(Seam(window).m_progress->value(),
              static_cast<int>(10000.0f * seek.at(1).at(0).toFloat()));
    EXPECT_FALSE(window.Player().IsPlaying());
}

TEST_F(TransportTest, MuteSilencesTheNextSongToo)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 2.0);
    CSonviraDlg& window = Start();
    // A level above zero, so that muting has something to change.
    Seam(window).m_volume->setValue(500);
    QTest::mouseClick(Seam(window).m_muteButton, Qt::LeftButton);
    EXPECT_EQ(Seam(window).m_volume->value(), 0);
    EXPECT_EQ(Seam(window).m_volumeLabel->text(), QStringLiteral("0"));
    SetPlaylist(window, {a});
    PlayRow(window, 0);
    // Starting a song must not bring back the level from before the mute.
    EXPECT_EQ(Seam(window).m_volume->value(), 0);
}

TEST_F(TransportTest, ASongThatCannotBeOpenedLeavesThePlayerIdleAndUsable)
{
    const QString good = TestMedia::Tone(QStringLiteral("wav"), 2.0);
    // Nothing creates this file, so opening it fails and names it in the message.
    const QString gone = ProgramFile(QStringLiteral("gone.mp3"));
    CSonviraDlg& window = Start();
    SetPlaylist(window, {gone, good});
    PlayRow(window, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("ERROR"));
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("文件“%1”不存在。").arg(gone));
    EXPECT_FALSE(window.Player().IsPlaying());
    // The failed start leaves the tick and the pause button off, and the next row can be played
    // without any reset.
    EXPECT_FALSE(Seam(window).m_playbackTick.isActive());
    EXPECT_FALSE(Seam(window).m_pauseButton->isEnabled());

    PlayRow(window, 1);
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_TRUE(window.Player().Device().IsOpen());
}

TEST_F(TransportTest, AZeroAnimationIntervalDoesNotSpin)
{
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 2.0);
    CSonviraDlg& window = Start();
    // The settings are changed in place before the song starts, because the swing timer is
    // expected to run once playback begins.
    Seam(window).m_settings.bAnimated = true;
    Seam(window).m_settings.nDelays = 0;
    SetPlaylist(window, {a});
    PlayRow(window, 0);
    EXPECT_TRUE(Seam(window).m_traySwing.isActive());
    // An interval of 0 would make a Qt timer fire on every pass of the event loop. The stored 0 is
    // raised to 100 ms when the timer starts.
    EXPECT_EQ(Seam(window).m_traySwing.interval(), 100)
        << "never faster than the least interval kept";
}
