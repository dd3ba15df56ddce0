/*
 * Moves a text through a client area without any widget: Tick advances the current position, and
 * Paint measures the text, decides which text is shown and returns where it goes. The tests drive
 * the two in turn with fixed extents, so each position can be computed. A text set while another
 * scrolls waits until a paint finds the position moved against the direction of travel, which is
 * what the jump back to the entry edge looks like. A first paint has to come before the first
 * tick, because ticks need a measured text.
 */
#include "controls/CScrollMotion.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
const QString kPrompt = QStringLiteral("单击此处打开文件...");

// Every text has a fixed extent, so positions can be worked out by hand.
class FixedMeasure
{
public:
    // The fallback serves texts whose size does not matter to a test, so the map needs to name
    // only those whose edges are reached.
    explicit FixedMeasure(std::map<QString, QSize> sizes, QSize fallback = QSize(40, 12))
        : m_sizes(std::move(sizes)), m_fallback(fallback)
    {
    }
    QSize operator()(const QString& text) const
    {
        auto it = m_sizes.find(text);
        return it == m_sizes.end() ? m_fallback : it->second;
    }

private:
    std::map<QString, QSize> m_sizes;
    QSize m_fallback;
};

// A tick followed by the repaint it asks for, as the widget runs them.
CScrollMotion::Frame TickAndPaint(CScrollMotion& motion, QSize client,
                                  const CScrollMotion::Measure& measure)
{
    // The tick must be accepted, so this helper suits a motion that is running and already
    // painted. A paused or unmeasured one fails here.
    EXPECT_TRUE(motion.Tick(client));
    return motion.Paint(client, measure);
}

// The title as the player drives it when a song starts, first painted at (3, 0).
CScrollMotion ScrollingTitle(const QString& text, int step, QSize client,
                             const CScrollMotion::Measure& measure)
{
    // The first paint is part of the setup: it measures the text and makes later ticks count. Only
    // y is set, so x starts from its default of 3.
    CScrollMotion motion;
    motion.SetText(text);
    motion.StartScroll(step, 100);
    motion.SetDirection(CScrollMotion::kLeft);
    motion.SetPosY(0);
    const CScrollMotion::Frame first = motion.Paint(client, measure);
    EXPECT_EQ(first.x, 3);
    EXPECT_EQ(first.y, 0);
    EXPECT_EQ(first.text, text);
    return motion;
}
} // namespace

TEST(ScrollMotion, WideTextLeavesAtTheLeftAndEntersAgainAtTheRightEdge)
{
    const QSize client(114, 18);
    const FixedMeasure measure({{QStringLiteral("song"), QSize(300, 16)}});
    CScrollMotion motion = ScrollingTitle(QStringLiteral("song"), 2, client, measure);

    std::vector<int> xs{3};
    // Makes 156 entries with the starting 3, enough to pass the jump at index 153 and see the
    // travel go on.
    for (int i = 0; i < 155; ++i)
        xs.push_back(TickAndPaint(motion, client, measure).x);

    // 3, 1, -1, ... -299, -301: the strict test lets -299 step on to -301.
    for (int i = 0; i <= 152; ++i)
        ASSERT_EQ(xs[i], 3 - 2 * i) << "tick " << i;
    EXPECT_EQ(xs[152], -301);
    EXPECT_EQ(xs[153], 114);
    EXPECT_EQ(xs[154], 112);
    EXPECT_EQ(motion.CurY(), 0);
}

TEST(ScrollMotion, TextStandingExactlyAtMinusWidthJumpsOnTheNextTick)
{
    const QSize client(114, 18);
    const FixedMeasure measure({{QStringLiteral("song"), QSize(300, 16)}});
    CScrollMotion motion = ScrollingTitle(QStringLiteral("song"), 1, client, measure);
    // Width 300 puts the right end of the text exactly at the left edge. The step is taken only
    // while x is greater than -300, so equality already jumps to the client width, 114.
    motion.SetPosX(-300);
    EXPECT_EQ(TickAndPaint(motion, client, measure).x, 114);
}

struct RestartCase
{
    const char* name;
    // 0 goes left, 1 right, 2 up and 3 down, as the rows below show.
    int direction;
    QSize client;
    // The old text's extent decides where the pass ends. The new text measures 50 x 12 in each
    // row, and that must not shift the jump.
    QSize oldExtent;
    int step;
    // Picks x or y as the axis compared with positions; the other one has to stay at its default
    // of 3.
    bool horizontal;
    std::vector<int> positions; // along the axis of travel, one per paint
    size_t restartAt;           // index of the paint that first shows the waiting text
};

class ScrollMotionRestart : public ::testing::TestWithParam<RestartCase>
{
};

TEST_P(ScrollMotionRestart, WaitingTextAppearsAtTheEntryEdgeAfterTheJump)
{
    const RestartCase& c = GetParam();
    const FixedMeasure measure(
        {{QStringLiteral("old"), c.oldExtent}, {QStringLiteral("new"), QSize(50, 12)}});
    CScrollMotion motion;
    motion.SetText(QStringLiteral("old"));
    motion.StartScroll(c.step, 100);
    motion.SetDirection(c.direction);
    motion.Paint(c.client, measure);
    // Set after the first paint with the scroll already started, so it can only wait.
    motion.SetText(QStringLiteral("new"));
    EXPECT_EQ(motion.Shown(), QStringLiteral("old")) << "a moving text finishes its pass";

    // No tick precedes this paint. The position is still 3, nothing has moved backwards, and the
    // old text stays: this is paint 0 of the row.
    std::vector<CScrollMotion::Frame> frames{motion.Paint(c.client, measure)};
    while (frames.size() < c.positions.size())
        frames.push_back(TickAndPaint(motion, c.client, measure));

    for (size_t i = 0; i < frames.size(); ++i) {
        const int along = c.horizontal ? frames[i].x : frames[i].y;
        const int across = c.horizontal ? frames[i].y : frames[i].x;
        EXPECT_EQ(along, c.positions[i]) << "paint " << i;
        EXPECT_EQ(across, 3) << "paint " << i;
        EXPECT_EQ(frames[i].text, i < c.restartAt ? QStringLiteral("old") : QStringLiteral("new"))
            << "paint " << i;
    }
}

// In the row for Right the client is 20 wide and the old text 8. 18 is still below 20, so it steps
// to 23; the next tick jumps to -8, one old width outside the left edge. The new text is first
// drawn there although it is 50 wide, because the tick places the jump before the paint measures
// the new text. Up and Down do the same with the heights 10 and 6.
INSTANTIATE_TEST_SUITE_P(
    AllDirections, ScrollMotionRestart,
    ::testing::Values(
        RestartCase{"Left", 0, QSize(20, 10), QSize(8, 6), 5, true, {3, -2, -7, -12, 20, 15}, 4},
        RestartCase{"Right", 1, QSize(20, 10), QSize(8, 6), 5, true, {3, 8, 13, 18, 23, -8, -3}, 5},
        RestartCase{"Up", 2, QSize(20, 10), QSize(8, 6), 4, false, {3, -1, -5, -9, 10, 6}, 4},
        RestartCase{"Down", 3, QSize(20, 10), QSize(8, 6), 4, false, {3, 7, 11, -6, -2}, 3}),
    [](const ::testing::TestParamInfo<RestartCase>& testInfo) { return testInfo.param.name; });

// A direction outside 0 to 3 leaves both coordinates alone, yet the tick still returns true.
TEST(ScrollMotion, DirectionFourNeverMovesButEveryTickAsksForARepaint)
{
    const QSize client(114, 18);
    const FixedMeasure measure({});
    CScrollMotion motion;
    motion.SetText(QStringLiteral("x"));
    motion.StartScroll(5, 100);
    motion.SetDirection(4);
    motion.Paint(client, measure);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(motion.Tick(client));
        const CScrollMotion::Frame frame = motion.Paint(client, measure);
        EXPECT_EQ(frame.x, 3);
        EXPECT_EQ(frame.y, 3);
    }
}

// With no extent known there is no edge to test against, so the tick returns false and leaves the
// position at 3.
TEST(ScrollMotion, TickBeforeTheFirstPaintIsIgnored)
{
    CScrollMotion motion;
    motion.SetText(QStringLiteral("x"));
    motion.StartScroll(5, 100);
    motion.SetDirection(CScrollMotion::kLeft);
    EXPECT_FALSE(motion.Tick(QSize(114, 18)));
    EXPECT_EQ(motion.CurX(), 3);
}

TEST(ScrollMotion, OnlyTheLastOfSeveralWaitingTextsIsShown)
{
    const QSize client(20, 10);
    const FixedMeasure measure({{QStringLiteral("old"), QSize(8, 6)}});
    CScrollMotion motion = ScrollingTitle(QStringLiteral("old"), 5, client, measure);

    // False means that what is shown does not change now. Text() already gives the newest text,
    // while Shown() would still give the old one.
    EXPECT_FALSE(motion.SetText(QStringLiteral("first")));
    EXPECT_FALSE(motion.SetText(QStringLiteral("second")));
    EXPECT_FALSE(motion.SetText(QStringLiteral("second"))) << "the same text again changes nothing";
    EXPECT_EQ(motion.Text(), QStringLiteral("second"));

    QStringList shown;
    // Six ticks give -2, -7, -12, 20, 15 and 10. The jump at the fourth swaps the text, so
    // "first", overwritten while waiting, must never turn up.
    for (int i = 0; i < 6; ++i) {
        const QString text = TickAndPaint(motion, client, measure).text;
        // Keeps one entry for each run of equal texts, so a text that came back later would be
        // listed again.
        if (shown.isEmpty() || shown.back() != text)
            shown << text;
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("old"), QStringLiteral("second")}));
}

// Repeating a text that is not yet on show must neither bring it forward nor drop it.
TEST(ScrollMotion, GivingTheWaitingTextAgainKeepsItWaiting)
{
    const QSize client(20, 10);
    const FixedMeasure measure({{QStringLiteral("old"), QSize(8, 6)}});
    CScrollMotion motion = ScrollingTitle(QStringLiteral("old"), 5, client, measure);
    motion.SetText(QStringLiteral("new"));
    EXPECT_FALSE(motion.SetText(QStringLiteral("new")));
    EXPECT_EQ(motion.Paint(client, measure).text, QStringLiteral("old"));
}

TEST(ScrollMotion, EmptyTextAtTheEndOfThePlaylistLetsTheOldTextFinishFirst)
{
    const QSize client(20, 10);
    // The empty text has an extent of its own, with width 0, so the fallback of 40 does not stand
    // in for it.
    const FixedMeasure measure({{QStringLiteral("old"), QSize(8, 6)}, {QString(), QSize(0, 6)}});
    CScrollMotion motion = ScrollingTitle(QStringLiteral("old"), 5, client, measure);
    EXPECT_FALSE(motion.SetText(QString()));

    // 3, -2, -7, -12 still show the old text; the jump to 20 shows nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TickAndPaint(motion, client, measure).text, QStringLiteral("old"));
    const CScrollMotion::Frame jumped = TickAndPaint(motion, client, measure);
    EXPECT_EQ(jumped.x, 20);
    EXPECT_EQ(jumped.text, QString());

    // With nothing shown, the next text appears at once.
    EXPECT_TRUE(motion.SetText(QStringLiteral("next")));
    EXPECT_EQ(motion.Paint(client, measure).text, QStringLiteral("next"));
}

// The scroll is started before the song's name arrives. That order makes the name wait behind the
// prompt even though no tick has run yet; set before the start, it would replace the prompt at
// once.
TEST(ScrollMotion, FirstSongWaitsForThePromptToScrollOut)
{
    const QSize client(114, 18);
    const FixedMeasure measure(
        {{kPrompt, QSize(110, 12)}, {QStringLiteral("/m/a.mp3"), QSize(60, 12)}});
    CScrollMotion motion;
    EXPECT_TRUE(motion.SetText(kPrompt));
    const CScrollMotion::Frame idle = motion.Paint(client, measure);
    EXPECT_EQ(idle.x, 3);
    EXPECT_EQ(idle.y, 3);
    EXPECT_EQ(idle.text, kPrompt);

    motion.StartScroll(2, 100);
    motion.SetDirection(CScrollMotion::kLeft);
    // Moves the text up from the default 3, which the idle paint used, to 0 without a tick.
    motion.SetPosY(0);
    EXPECT_FALSE(motion.SetText(QStringLiteral("/m/a.mp3")));
    const CScrollMotion::Frame moving = motion.Paint(client, measure);
    EXPECT_EQ(moving.x, 3);
    EXPECT_EQ(moving.y, 0);
    EXPECT_EQ(moving.text, kPrompt);
}

TEST(ScrollMotion, StopThenPromptShowsThePromptAtOnceAtHome)
{
    const QSize client(114, 18);
    const FixedMeasure measure({{QStringLiteral("song"), QSize(300, 16)}});
    CScrollMotion motion = ScrollingTitle(QStringLiteral("song"), 2, client, measure);
    for (int i = 0; i < 10; ++i)
        TickAndPaint(motion, client, measure);
    // Ten steps of 2 from 3.
    ASSERT_EQ(motion.CurX(), -17);

    // After a stop there is no pass to finish, so the prompt goes straight in. Painting then uses
    // the home position, x 3 and the y of 0 set earlier, while the current position is kept apart
    // for the next start.
    motion.StopScroll();
    EXPECT_FALSE(motion.TimerRunning());
    EXPECT_TRUE(motion.SetText(kPrompt));
    const CScrollMotion::Frame frame = motion.Paint(client, measure);
    EXPECT_EQ(frame.text, kPrompt);
    EXPECT_EQ(frame.x, 3);
    EXPECT_EQ(frame.y, 0);
    EXPECT_EQ(motion.CurX(), -17) << "the current position survives a stop";

    motion.StartScroll(2, 100);
    EXPECT_EQ(motion.Paint(client, measure).x, -17) << "a later start goes on from it";
}

// A hover halts the timer but not the scroll itself: IsScrolling stays true, and that is how
// leaving knows to start the timer again.
TEST(ScrollMotion, PointerPausesInRedAndLeavingMovesOnInItsOwnColour)
{
    const QSize client(114, 18);
    const FixedMeasure measure({{QStringLiteral("song"), QSize(300, 16)}});
    CScrollMotion motion = ScrollingTitle(QStringLiteral("song"), 2, client, measure);
    TickAndPaint(motion, client, measure);
    ASSERT_TRUE(motion.TimerRunning());

    motion.SetTextColor(QColor(0, 0, 255));
    motion.PointerOver();
    EXPECT_EQ(motion.TextColor(), QColor(255, 0, 0));
    EXPECT_FALSE(motion.TimerRunning());
    EXPECT_TRUE(motion.IsScrolling());
    EXPECT_FALSE(motion.Tick(client)) << "the font changed: nothing moves until measured again";
    // This paint measures the text anew and must not move it: x is still the 1 reached by the
    // single tick.
    EXPECT_EQ(motion.Paint(client, measure).x, 1);

    motion.PointerLeft();
    EXPECT_EQ(motion.TextColor(), QColor(0, 0, 255)) << "the colour it had before the hover";
    EXPECT_TRUE(motion.TimerRunning());
    // Paints once before the next tick, so that the tick finds a measured text and is accepted.
    EXPECT_EQ(motion.Paint(client, measure).x, 1);
    EXPECT_EQ(TickAndPaint(motion, client, measure).x, -1);
}

// Leaving must not start a timer that was not running before the pointer came.
TEST(ScrollMotion, PointerOverAnIdleLabelOnlyChangesTheColour)
{
    const QSize client(114, 18);
    const FixedMeasure measure({});
    CScrollMotion motion;
    motion.SetText(kPrompt);
    motion.Paint(client, measure);
    motion.PointerOver();
    EXPECT_EQ(motion.TextColor(), QColor(255, 0, 0));
    motion.PointerLeft();
    EXPECT_FALSE(motion.TextColor().isValid()) << "no colour of its own: the palette's again";
    EXPECT_FALSE(motion.TimerRunning());
    EXPECT_FALSE(motion.IsScrolling());
}

// A second start while running does not go back to 3: from 1 the new step of 5 leads to -4.
TEST(ScrollMotion, StartScrollKeepsThePositionAndOnlyChangesStepAndInterval)
{
    const QSize client(114, 18);
    const FixedMeasure measure({{QStringLiteral("song"), QSize(300, 16)}});
    CScrollMotion motion = ScrollingTitle(QStringLiteral("song"), 2, client, measure);
    TickAndPaint(motion, client, measure);
    motion.StartScroll(5, 50);
    EXPECT_EQ(motion.Interval(), 50);
    EXPECT_EQ(motion.Paint(client, measure).x, 1);
    EXPECT_EQ(TickAndPaint(motion, client, measure).x, -4);
}

// Centring is worked out at each paint from the measured extent. -187 / 2 is -93 in integer
// division, where rounding down would give -94, and 7 / 2 is 3.
TEST(ScrollMotion, CentringTruncatesTowardZeroAndFollowsANewTextFromTheNextPaint)
{
    const QSize client(114, 18);
    const FixedMeasure measure(
        {{QStringLiteral("wide"), QSize(301, 11)}, {QStringLiteral("narrow"), QSize(20, 11)}});
    CScrollMotion motion;
    motion.SetText(QStringLiteral("wide"));
    motion.CenterHorz();
    motion.CenterVert();
    const CScrollMotion::Frame wide = motion.Paint(client, measure);
    EXPECT_EQ(wide.x, -93); // (114 - 301) / 2
    EXPECT_EQ(wide.y, 3);   // (18 - 11) / 2

    EXPECT_TRUE(motion.SetText(QStringLiteral("narrow")));
    EXPECT_EQ(motion.Paint(client, measure).x, 47); // (114 - 20) / 2
}

// A restart is recognised by the position alone, with no tick involved. Going left, a paint at 10
// after one at 3 lies against the direction, so the waiting text takes over.
TEST(ScrollMotion, HomeMovedAgainstTheDirectionCountsAsARestart)
{
    const QSize client(114, 18);
    const FixedMeasure measure({});
    CScrollMotion motion;
    motion.SetText(QStringLiteral("a"));
    motion.SetDirection(CScrollMotion::kLeft);
    motion.Paint(client, measure);
    // Scrolling with nothing yet moved: "b" has to wait for a restart.
    motion.StartScroll(2, 100);
    motion.SetText(QStringLiteral("b"));
    EXPECT_EQ(motion.Paint(client, measure).text, QStringLiteral("a"));
    motion.SetPosX(10);
    EXPECT_EQ(motion.Paint(client, measure).text, QStringLiteral("b"));
}
