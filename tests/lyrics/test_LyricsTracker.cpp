// The tracker against a clock the test moves: the line follows at once when told, and between
// tellings it waits for exactly the next line's time.
#include "lyrics/CLrcParser.h"
#include "lyrics/CLyricsTracker.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
class LyricsTrackerTest : public ::testing::Test
{
protected:
    LyricsTrackerTest()
    {
        tracker.SetLyrics(*CLrcParser::Parse(
            QStringLiteral("[00:01.00]a\n[00:02.00]b\n[00:02.00]b2\n[00:10.00]c")));
    }

    qint64 now = 0;
    int reads = 0;
    CLyricsTracker tracker{[this] {
        ++reads;
        return now;
    }};
};

TEST_F(LyricsTrackerTest, FollowMovesTheLineAtOnceWhereverTheClockIs)
{
    QSignalSpy changes(&tracker, &CLyricsTracker::lineChanged);
    tracker.Follow(false);
    EXPECT_EQ(tracker.CurrentLine(), -1);
    EXPECT_EQ(changes.size(), 0);
    now = 10500; // a seek forward
    tracker.Follow(false);
    EXPECT_EQ(tracker.CurrentLine(), 3);
    now = 1500; // and back
    tracker.Follow(true);
    EXPECT_EQ(tracker.CurrentLine(), 0);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(1).at(0).toInt(), 0);
}

TEST_F(LyricsTrackerTest, WaitsForTheNextLineAndNothingWhileStopped)
{
    now = 1990;
    tracker.Follow(true);
    EXPECT_TRUE(tracker.IsScheduled());
    tracker.Follow(false); // a pause
    EXPECT_FALSE(tracker.IsScheduled());
    const int before = reads;
    QTest::qWait(60);
    EXPECT_EQ(reads, before) << "a paused tracker looks at no clock";
}

TEST_F(LyricsTrackerTest, TheTimerFiresWhenTheNextLineIsDue)
{
    QSignalSpy changes(&tracker, &CLyricsTracker::lineChanged);
    now = 1980;
    tracker.Follow(true);
    ASSERT_EQ(tracker.CurrentLine(), 0);
    // The clock reaches the line's time as the timer (20 ms) fires; lines at one time show the
    // last of them.
    now = 2000;
    ASSERT_TRUE(changes.wait(1000));
    EXPECT_EQ(tracker.CurrentLine(), 2);
    EXPECT_TRUE(tracker.IsScheduled()) << "the next line, at 10 s, is waited for";
}

TEST_F(LyricsTrackerTest, AClockThatStandsStillIsNotPolledFast)
{
    // Running, but the clock never moves: a pause the tracker was not told of.
    now = 1999;
    tracker.Follow(true);
    const int before = reads;
    QTest::qWait(300);
    EXPECT_GE(reads - before, 1);
    EXPECT_LE(reads - before, 8) << "looked " << reads - before << " times in 300 ms";
    EXPECT_EQ(tracker.CurrentLine(), 0);
}

TEST_F(LyricsTrackerTest, OtherLyricsStartOver)
{
    now = 5000;
    tracker.Follow(true);
    ASSERT_EQ(tracker.CurrentLine(), 2);
    QSignalSpy changes(&tracker, &CLyricsTracker::lineChanged);
    tracker.SetLyrics(CLyrics());
    EXPECT_EQ(tracker.CurrentLine(), -1);
    EXPECT_FALSE(tracker.IsScheduled());
    EXPECT_EQ(changes.size(), 1);
    tracker.Follow(true);
    EXPECT_FALSE(tracker.IsScheduled()) << "no lines, nothing to wait for";
}
} // namespace
