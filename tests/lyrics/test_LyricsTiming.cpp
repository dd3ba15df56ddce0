// The tracker on the real device with the null output: lines come in order and never before
// their time as heard, a pause holds them, a seek moves them at once, and the clock is read
// about once per line rather than polled. How late a line comes is measured in bench/.
#include "audio/CMci.h"
#include "lyrics/CLrcParser.h"
#include "lyrics/CLyricsTracker.h"
#include "support/TestMedia.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr qint64 kSpacingMs = 250;
constexpr int kLines = 12;

struct Change
{
    int line;
    qint64 heardMs;
};

class LyricsTimingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString text;
        for (int i = 1; i <= kLines; ++i)
            text += QStringLiteral("[00:%1.%2]line %3\n")
                        .arg(i * kSpacingMs / 1000, 2, 10, QLatin1Char('0'))
                        .arg(i * kSpacingMs % 1000 / 10, 2, 10, QLatin1Char('0'))
                        .arg(i);
        lyrics = *CLrcParser::Parse(text);
        ASSERT_EQ(lyrics.arrLines.size(), kLines);
        ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 4.0)));
        tracker.SetLyrics(lyrics);
        QObject::connect(&tracker, &CLyricsTracker::lineChanged, [this](int line) {
            changes.push_back({line, Heard()});
        });
    }

    qint64 Heard() const { return mci.GetStatus(CMci::MCI_STATUS_POSITION); }

    bool WaitForLine(int line, int timeoutMs)
    {
        return QTest::qWaitFor([&] { return tracker.CurrentLine() >= line; }, timeoutMs);
    }

    CMci mci{AudioOutputKind::Null};
    CLyrics lyrics;
    int reads = 0;
    CLyricsTracker tracker{[this] {
        ++reads;
        return Heard();
    }};
    std::vector<Change> changes;
};

TEST_F(LyricsTimingTest, LinesFollowTheHeardClockThroughPauseAndSeek)
{
    mci.Play();
    tracker.Follow(true);
    ASSERT_TRUE(WaitForLine(4, 5000));

    // A pause holds the line; nothing is looked at meanwhile.
    mci.Pause();
    tracker.Follow(false);
    const int held = tracker.CurrentLine();
    const size_t changesBefore = changes.size();
    const int readsBefore = reads;
    QTest::qWait(3 * kSpacingMs);
    EXPECT_EQ(tracker.CurrentLine(), held);
    EXPECT_EQ(changes.size(), changesBefore);
    EXPECT_EQ(reads, readsBefore);

    // A seek moves the line before any event runs.
    mci.Seek(9 * kSpacingMs + 10);
    mci.Resume();
    tracker.Follow(true);
    EXPECT_EQ(tracker.CurrentLine(), 8);
    const size_t seekAt = changes.size();

    ASSERT_TRUE(WaitForLine(kLines - 1, 5000));
    EXPECT_FALSE(tracker.IsScheduled()) << "after the last line there is nothing to wait for";

    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        ASSERT_GE(c.line, 0);
        EXPECT_GE(c.heardMs, lyrics.arrLines.at(c.line).timeMs)
            << "line " << c.line << " came before its time";
        if (i > 0 && i != seekAt - 1) {
            EXPECT_GT(c.line, changes[i - 1].line) << "lines out of order";
        }
    }
    // Every line between the start and the pause, and from the seek to the end, was shown, but
    // for one that the clock had already left behind when the tracker next looked (a machine too
    // busy to run the timer in time).
    auto passedAt = [&](int line) -> qint64 {
        for (const Change& c : changes)
            if (c.line > line)
                return c.heardMs;
        return -1;
    };
    auto shown = [&](int line) {
        return std::any_of(changes.begin(), changes.end(),
                           [line](const Change& c) { return c.line == line; });
    };
    for (int line = 0; line < kLines; ++line) {
        if ((line > held && line < 8) || shown(line))
            continue;
        EXPECT_GE(passedAt(line), lyrics.arrLines.at(line + 1).timeMs)
            << "line " << line << " was skipped";
    }
    // About one look per line (a timer may fire a millisecond before the clock turns); a 100 ms
    // tick would have looked 30 times or more.
    EXPECT_LE(reads, 3 * kLines) << reads << " reads of the clock";
}

TEST_F(LyricsTimingTest, AnotherSongStartsAtItsOwnFirstLine)
{
    mci.Play();
    tracker.Follow(true);
    ASSERT_TRUE(WaitForLine(2, 5000));
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 2.0, 550)));
    tracker.SetLyrics(*CLrcParser::Parse(QStringLiteral("[00:00.50]new song")));
    mci.Play();
    tracker.Follow(true);
    EXPECT_EQ(tracker.CurrentLine(), -1);
    ASSERT_TRUE(WaitForLine(0, 5000));
    EXPECT_GE(changes.back().heardMs, 500);
}
} // namespace
