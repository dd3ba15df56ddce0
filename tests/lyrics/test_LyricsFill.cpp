// How far the current line is sung at a moment: word by word with word times, character by
// character, evenly, without.
#include "lyrics/CLrcParser.h"
#include "lyrics/CLyricsFill.h"

#include <gtest/gtest.h>

namespace
{
// The text has to hold exactly one line; with more, the check fails and the first is used, and
// with none a default LyricLine is.
LyricLine ParseOne(const QString& text)
{
    const std::optional<CLyrics> lyrics = CLrcParser::Parse(text);
    EXPECT_TRUE(lyrics && lyrics->arrLines.size() == 1);
    return lyrics->arrLines.value(0);
}

struct FillCase
{
    const char* name;
    const char* line;
    // Bounds the last piece that has no end time of its own: "abcd" from 1000 to 5000 ms gives
    // each character 1000 ms.
    qint64 lineEndMs;
    qint64 ms;
    // resumeMs is the start of the span while the clock is still before it, and -1 from then on:
    // the plain line at 500 ms expects 1000.
    CLyricsFill expected;
};

// GoogleTest finds this by argument-dependent lookup and names the row in a failure instead of
// dumping the bytes of the struct.
void PrintTo(const FillCase& c, std::ostream* os)
{
    *os << c.name;
}

class LyricsFillTable : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(LyricsFillTable, FillsAsSung)
{
    const FillCase& c = GetParam();
    // With kWords at 1600 ms the second word runs from 1500 to 2500, so the fill is characters 1
    // to 2 with fraction 100 / 1000 = 0.1.
    const CLyricsFill fill =
        CLyricsFill::At(ParseOne(QString::fromUtf8(c.line)), c.lineEndMs, c.ms);
    EXPECT_EQ(fill.from, c.expected.from);
    EXPECT_EQ(fill.to, c.expected.to);
    EXPECT_DOUBLE_EQ(fill.fraction, c.expected.fraction);
    EXPECT_EQ(fill.startMs, c.expected.startMs);
    EXPECT_EQ(fill.endMs, c.expected.endMs);
    EXPECT_EQ(fill.resumeMs, c.expected.resumeMs);
}

// "天青色" sung at 1.0 s, 1.5 s and 2.5 s, done at 3.0 s.
const char* const kWords = "[00:01.00]<00:01.00>天<00:01.50>青<00:02.50>色<00:03.00>";
// "abcd" without word times: a second per character from 1 s on.
const char* const kPlain = "[00:01.00]abcd";

// Rows sit on both sides of each edge: a word's start belongs to that word, and past the end the
// last one stays full. The empty line has no characters but still a fraction over its whole time,
// (2000 - 1000) / (5000 - 1000) = 0.25.
const FillCase kFills[] = {
    {"plain line, not yet", kPlain, 5000, 500, {0, 1, 0.0, 1000, 2000, 1000}},
    {"plain line at its start", kPlain, 5000, 1000, {0, 1, 0.0, 1000, 2000, -1}},
    {"plain line, second character half sung", kPlain, 5000, 2500, {1, 2, 0.5, 2000, 3000, -1}},
    {"plain line, last character begins", kPlain, 5000, 4000, {3, 4, 0.0, 4000, 5000, -1}},
    {"plain line at the next line", kPlain, 5000, 5000, {3, 4, 1.0, 4000, 5000, -1}},
    {"plain line past it", kPlain, 5000, 9000, {3, 4, 1.0, 4000, 5000, -1}},
    {"plain line with no time to sing", kPlain, 1000, 1000, {3, 4, 1.0, 1000, 1000, -1}},
    {"empty line", "[00:01.00]", 5000, 2000, {0, 0, 0.25, 1000, 5000, -1}},
    {"first word half sung", kWords, 9000, 1250, {0, 1, 0.5, 1000, 1500, -1}},
    {"second word begins", kWords, 9000, 1500, {1, 2, 0.0, 1500, 2500, -1}},
    {"second word a tenth in", kWords, 9000, 1600, {1, 2, 0.1, 1500, 2500, -1}},
    {"last word ends at its own end time", kWords, 9000, 2750, {2, 3, 0.5, 2500, 3000, -1}},
    {"all sung before the next line", kWords, 9000, 4000, {2, 3, 1.0, 2500, 3000, -1}},
    {"words start late in their line",
     "[00:01.00]<00:02.00>a<00:03.00>b",
     9000,
     1500,
     {0, 1, 0.0, 2000, 3000, 2000}},
    {"last word without an end fills to the next line",
     "[00:01.00]<00:01.00>a<00:02.00>b",
     4000,
     3000,
     {1, 2, 0.5, 2000, 4000, -1}},
};

INSTANTIATE_TEST_SUITE_P(Moments, LyricsFillTable, ::testing::ValuesIn(kFills));

TEST(LyricsFill, MovesOnlyWhileItsSpanIsSung)
{
    const LyricLine line = ParseOne(QString::fromUtf8(kWords));
    // The span counts as moving from its first millisecond up to, but not including, its end. The
    // last word ends at 3000, so movement stops there although the line lasts until 9000.
    EXPECT_FALSE(CLyricsFill::At(line, 9000, 900).IsMoving(900));
    EXPECT_TRUE(CLyricsFill::At(line, 9000, 1000).IsMoving(1000));
    EXPECT_TRUE(CLyricsFill::At(line, 9000, 2999).IsMoving(2999));
    EXPECT_FALSE(CLyricsFill::At(line, 9000, 3000).IsMoving(3000));
}
} // namespace
