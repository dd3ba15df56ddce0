// The .lrc reader: one table row per point of the syntax, the lines it must skip, and its limits.
#include "lyrics/CLrcParser.h"

#include <gtest/gtest.h>

namespace
{
// Checks how lyrics text becomes timed lines, and how the result is then searched and spread over
// a song. Tables of cases feed CLrcParser::Parse and ParseTime, one for the syntax, one for single
// time tags and one for inputs that would expand past the limits. The expected lines are built
// with the helper here and compared field by field. The last tests take a parsed CLyrics and ask
// it for the line at a moment, the next change and the joined text.
LyricLine Line(qint64 ms, const QString& text, QList<LyricWord> words = {}, qint64 endMs = -1)
{
    // The values go in by position, so they must follow the order of LyricLine's fields. An endMs
    // of -1 stands for a line with no end time of its own.
    return LyricLine{ms, text, std::move(words), endMs};
}

struct ParseCase
{
    const char* name;
    const char* text;
    bool synced;
    // Expected in the order the parser returns them: by time, with one entry for each time tag, so
    // a line with three tags is listed three times.
    QList<LyricLine> lines;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class LrcParserTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(LrcParserTable, ReadsTheLines)
{
    const ParseCase& c = GetParam();
    const std::optional<CLyrics> lyrics = CLrcParser::Parse(QString::fromUtf8(c.text));
    // Text without any lines still gives a value, with an empty list; the last two rows of the
    // table depend on that.
    ASSERT_TRUE(lyrics.has_value());
    EXPECT_EQ(lyrics->bSynced, c.synced);
    // This must stop the test on a mismatch, because the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(lyrics->arrLines.size(), c.lines.size());
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
        const LyricLine& got = lyrics->arrLines.at(i);
        const LyricLine& want = c.lines.at(i);
        EXPECT_EQ(got.timeMs, want.timeMs) << "line " << i;
        EXPECT_EQ(got.text, want.text) << "line " << i;
        EXPECT_EQ(got.endMs, want.endMs) << "line " << i;
        ASSERT_EQ(got.words.size(), want.words.size()) << "line " << i;
        for (qsizetype w = 0; w < want.words.size(); ++w) {
            // Word times count from the start of the song, not of the line, while start is the
            // word's index in the line's text.
            EXPECT_EQ(got.words.at(w).timeMs, want.words.at(w).timeMs)
                << "line " << i << " word " << w;
            EXPECT_EQ(got.words.at(w).start, want.words.at(w).start)
                << "line " << i << " word " << w;
        }
    }
}

// An offset is subtracted from every time, the end included: 2000 with +500 gives 1500, and 2000
// with +5000 stops at 0. Word times belong to the first tag of a repeated line and move with the
// others: for tags at 1000 and 11000, a word at 1500 becomes 11500 in the second copy. A time tag
// with no word after it gives the end of the line. In "Hello world" the second word starts at
// index 6, as the space stays with the word before it.
const ParseCase kCases[] = {
    {"hundredths", "[00:12.34]天青色等烟雨", true, {Line(12340, QStringLiteral("天青色等烟雨"))}},
    {"thousandths", "[01:02.345]而我在等你", true, {Line(62345, QStringLiteral("而我在等你"))}},
    {"whole seconds", "[00:05]炊烟袅袅升起", true, {Line(5000, QStringLiteral("炊烟袅袅升起"))}},
    {"tenths", "[00:05.5]a", true, {Line(5500, QStringLiteral("a"))}},
    {"long minutes", "[123:00.00]late", true, {Line(123 * 60000, QStringLiteral("late"))}},
    {"several tags before one line",
     "[00:01.00][00:10.00] [00:20.00]副歌",
     true,
     {Line(1000, QStringLiteral("副歌")), Line(10000, QStringLiteral("副歌")),
      Line(20000, QStringLiteral("副歌"))}},
    {"lines in any order",
     "[00:03.00]c\n[00:01.00]a\n[00:02.00]b",
     true,
     {Line(1000, QStringLiteral("a")), Line(2000, QStringLiteral("b")),
      Line(3000, QStringLiteral("c"))}},
    {"equal times keep the file's order",
     "[00:01.00]first\n[00:01.00]second",
     true,
     {Line(1000, QStringLiteral("first")), Line(1000, QStringLiteral("second"))}},
    {"positive offset shows the words earlier",
     "[offset:+500]\n[00:02.00]a",
     true,
     {Line(1500, QStringLiteral("a"))}},
    {"negative offset shows them later",
     "[00:02.00]a\n[offset:-250]",
     true,
     {Line(2250, QStringLiteral("a"))}},
    {"offset without a sign", "[offset:300]\n[00:02.00]a", true, {Line(1700, QStringLiteral("a"))}},
    {"offset past the start stops at zero",
     "[offset:5000]\n[00:02.00]a",
     true,
     {Line(0, QStringLiteral("a"))}},
    {"offset with spaces around its value",
     "[offset: +500 ]\n[00:02.00]a",
     true,
     {Line(1500, QStringLiteral("a"))}},
    {"offset with spaces around its name",
     "[ offset : -250]\n[00:02.00]a",
     true,
     {Line(2250, QStringLiteral("a"))}},
    {"offset with a space after its sign",
     "[offset:+ 500]\n[00:02.00]a",
     true,
     {Line(1500, QStringLiteral("a"))}},
    {"offset with a tab before its value",
     "[offset:\t300]\n[00:02.00]a",
     true,
     {Line(1700, QStringLiteral("a"))}},
    {"offset that is no number is ignored",
     "[offset:soon]\n[00:02.00]a",
     true,
     {Line(2000, QStringLiteral("a"))}},
    {"id tags are not lines",
     "[ti:青花瓷]\n[ar:周杰伦]\n[al:我很忙]\n[by:someone]\n[length:03:59]\n[00:01.00]a",
     true,
     {Line(1000, QStringLiteral("a"))}},
    {"a tag without words is a pause",
     "[00:01.00]a\n[00:04.00]\n[00:06.00]b",
     true,
     {Line(1000, QStringLiteral("a")), Line(4000, QString()), Line(6000, QStringLiteral("b"))}},
    {"blank lines between are nothing",
     "[00:01.00]a\n\n   \n[00:02.00]b",
     true,
     {Line(1000, QStringLiteral("a")), Line(2000, QStringLiteral("b"))}},
    {"word times",
     "[00:01.00]<00:01.00>天<00:01.50>青<00:02.25>色<00:03.00>",
     true,
     {Line(1000, QStringLiteral("天青色"),
           {LyricWord{1000, 0}, LyricWord{1500, 1}, LyricWord{2250, 2}}, 3000)}},
    {"word times with spaces between words",
     "[00:01.00]<00:01.00> Hello <00:01.40>world <00:02.00>",
     true,
     {Line(1000, QStringLiteral("Hello world"), {LyricWord{1000, 0}, LyricWord{1400, 6}}, 2000)}},
    {"tags after the last word: the first of them ends it",
     "[00:01.00]<00:01.00>a <00:01.50> <00:02.00>",
     true,
     {Line(1000, QStringLiteral("a"), {LyricWord{1000, 0}}, 1500)}},
    {"words before the first word time start with the line",
     "[00:01.00]Oh <00:01.50>yeah",
     true,
     {Line(1000, QStringLiteral("Oh yeah"), {LyricWord{1000, 0}, LyricWord{1500, 3}})}},
    {"word times follow a repeated line",
     "[00:01.00][00:11.00]<00:01.00>a<00:01.50>b",
     true,
     {Line(1000, QStringLiteral("ab"), {LyricWord{1000, 0}, LyricWord{1500, 1}}),
      Line(11000, QStringLiteral("ab"), {LyricWord{11000, 0}, LyricWord{11500, 1}})}},
    {"word times take the offset too",
     "[offset:+100]\n[00:01.00]<00:01.00>a<00:01.50>b<00:02.00>",
     true,
     {Line(900, QStringLiteral("ab"), {LyricWord{900, 0}, LyricWord{1400, 1}}, 1900)}},
    {"word times running backwards do not go back",
     "[00:02.00]<00:02.00>a<00:01.00>b",
     true,
     {Line(2000, QStringLiteral("ab"), {LyricWord{2000, 0}, LyricWord{2000, 1}})}},
    {"an angle bracket that is no time stays text",
     "[00:01.00]1 <2> 3",
     true,
     {Line(1000, QStringLiteral("1 <2> 3"))}},
    {"a bracket after the tags stays text",
     "[00:01.00]a [b] c",
     true,
     {Line(1000, QStringLiteral("a [b] c"))}},
    {"lines that do not parse are skipped",
     "[00:01.00]a\n[00:75.00]seconds out of range\n[aa:bb.cc]letters\n[00:02.00 no end\n"
     "[-1:00.00]negative\n[00:1.00]one-digit seconds\n[00:01.0000]four digits\n[00:01,00]comma\n"
     "plain words in a timed file\n[00:03.00]b",
     true,
     {Line(1000, QStringLiteral("a")), Line(3000, QStringLiteral("b"))}},
    {"Windows and old Mac line ends",
     "[00:01.00]a\r\n[00:02.00]b\r[00:03.00]c\r\n",
     true,
     {Line(1000, QStringLiteral("a")), Line(2000, QStringLiteral("b")),
      Line(3000, QStringLiteral("c"))}},
    {"no time tags: unsynced lines",
     "\n\n青花瓷\n\n素胚勾勒出青花笔锋浓转淡\n瓶身描绘的牡丹一如你初妆\n\n",
     false,
     {Line(0, QStringLiteral("青花瓷")), Line(0, QString()),
      Line(0, QStringLiteral("素胚勾勒出青花笔锋浓转淡")),
      Line(0, QStringLiteral("瓶身描绘的牡丹一如你初妆"))}},
    {"unsynced text leaves the id tags out",
     "[ti:青花瓷]\n第一句\n第二句",
     false,
     {Line(0, QStringLiteral("第一句")), Line(0, QStringLiteral("第二句"))}},
    {"only id tags: no lines", "[ti:x]\n[ar:y]", false, {}},
    {"empty text", "", false, {}},
};

INSTANTIATE_TEST_SUITE_P(Syntax, LrcParserTable, ::testing::ValuesIn(kCases));

TEST(LrcParser, KeepsTitleArtistAlbumAndOffset)
{
    // The upper-case AR and the blanks around the title are deliberate: tag names match in either
    // case, and values are trimmed.
    const std::optional<CLyrics> lyrics = CLrcParser::Parse(
        QStringLiteral("[ti: 青花瓷 ]\n[AR:周杰伦]\n[al:我很忙]\n[offset:-120]\n[00:01.00]a"));
    ASSERT_TRUE(lyrics);
    EXPECT_EQ(lyrics->strTitle, QStringLiteral("青花瓷"));
    EXPECT_EQ(lyrics->strArtist, QStringLiteral("周杰伦"));
    EXPECT_EQ(lyrics->strAlbum, QStringLiteral("我很忙"));
    // The offset is kept with the sign it has in the file, although the line times move the
    // opposite way.
    EXPECT_EQ(lyrics->nOffsetMs, -120);
}

TEST(LrcParser, TakesTenThousandLinesAndRefusesOneMore)
{
    QString text;
    for (int i = 0; i < CLrcParser::kMaxLines; ++i)
        text += QStringLiteral("[%1:%2.00]line %3\n")
                    .arg(i / 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i);
    // The text ends in a line break, and the empty piece after it must not count, or the full file
    // would be refused.
    const std::optional<CLyrics> full = CLrcParser::Parse(text);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->arrLines.size(), CLrcParser::kMaxLines);
    // The last index is one below the limit and lines are a second apart, so the time is that
    // index times 1000.
    EXPECT_EQ(full->arrLines.back().timeMs, qint64(CLrcParser::kMaxLines - 1) * 1000);
    // Blank lines count as lines too: a file of empty lines cannot slip past the limit.
    EXPECT_FALSE(CLrcParser::Parse(text + QStringLiteral("[99:00.00]one too many")));
    // Here the line breaks alone decide: as many as the limit are accepted, one more is refused.
    EXPECT_FALSE(CLrcParser::Parse(QString(CLrcParser::kMaxLines + 1, QLatin1Char('\n'))));
    EXPECT_TRUE(CLrcParser::Parse(QString(CLrcParser::kMaxLines, QLatin1Char('\n'))));
}

TEST(LrcParser, SurvivesHostileText)
{
    // One line of a million tags, unclosed brackets and angle brackets: no crash, no hang.
    EXPECT_TRUE(CLrcParser::Parse(QString(500000, QLatin1Char('[')) + QStringLiteral("]")));
    // None of these brackets opens a valid time, so they have to be passed over as text without
    // the work growing out of hand.
    EXPECT_TRUE(
        CLrcParser::Parse(QStringLiteral("[00:01.00]") + QString(500000, QLatin1Char('<'))));
    const std::optional<CLyrics> many =
        CLrcParser::Parse(QStringLiteral("[00:01.00]").repeated(100000) + QStringLiteral("x"));
    ASSERT_TRUE(many);
    // Too many lines in the file refuse it, but too many tags on one line only cut the result at
    // the limit.
    EXPECT_EQ(many->arrLines.size(), CLrcParser::kMaxLines);
}

// Files under the reader's size limit that would give far more text than they hold: each is
// two real lines, then a part past the bounds, which is left out from the first line that
// does not fit.
struct BoundCase
{
    const char* name;
    bool synced;
    // Put after the two real lines to make the whole input.
    QString hostile;
    // The number of lines expected in all, the two real ones included.
    qsizetype lines;
};

// Prints the name only; the default would print the whole hostile text on a failure.
void PrintTo(const BoundCase& c, std::ostream* os)
{
    *os << c.name;
}

// Gives n copies on end, so the length is n times that of text; the expected counts in kBounds
// rest on this.
QString Times(const char* text, qsizetype n)
{
    return QString::fromUtf8(text).repeated(n);
}

class LrcBoundTable : public ::testing::TestWithParam<BoundCase>
{
};

TEST_P(LrcBoundTable, KeepsTheLinesBeforeTheBound)
{
    const BoundCase& c = GetParam();
    // Both real lines have three characters, which is where the 6 in kBounds comes from. Changing
    // these words means changing that number.
    const QString real = c.synced ? QStringLiteral("[00:01.00]第一句\n[00:02.00]第二句\n")
                                  : QStringLiteral("第一句\n第二句\n");
    const QString text = real + c.hostile;
    // Measured in UTF-8 bytes, as in a file, because a Chinese character is one QChar but three
    // bytes.
    ASSERT_LE(text.toUtf8().size(), 1024 * 1024) << "the reader would refuse it";
    const std::optional<CLyrics> lyrics = CLrcParser::Parse(text);
    ASSERT_TRUE(lyrics);
    EXPECT_EQ(lyrics->bSynced, c.synced);
    // This has to stop the test on a mismatch, since the first two lines are read by index next.
    ASSERT_EQ(lyrics->arrLines.size(), c.lines);
    EXPECT_EQ(lyrics->arrLines.at(0).text, QStringLiteral("第一句"));
    EXPECT_EQ(lyrics->arrLines.at(1).text, QStringLiteral("第二句"));
    EXPECT_EQ(lyrics->arrLines.at(1).timeMs, c.synced ? 2000 : 0);
    // Counts the text of every copy of a repeated line, since it is the expanded text that the
    // limit holds down.
    qsizetype chars = 0;
    for (const LyricLine& line : lyrics->arrLines)
        chars += line.text.size();
    EXPECT_LE(chars, CLrcParser::kMaxTextChars);
    // Text() joins the lines with one line break between them: two lines of three characters give
    // 6 + 1 = 7.
    EXPECT_EQ(lyrics->Text().size(), chars + c.lines - 1);
}

// The real lines use 6 characters of the limit, and whole copies share the rest: for copies of
// 1000 characters that is (kMaxTextChars - 6) / 1000, rounded down, plus the two real lines. Where
// a single copy is already too long, only the two remain. The hostile tags are at nine minutes, so
// sorting leaves the real lines first. Blanks before the first word are dropped, so the row with
// 60000 of them still counts 60000 characters a copy. The short line after the huge one is left
// out too, because nothing is taken after the first line that does not fit.
const BoundCase kBounds[] = {
    {"many tags before one long line", true, Times("[9:00]", 80000) + Times("x", 500000), 2},
    {"many tags before a line of a thousand characters", true,
     Times("[9:00]", 80000) + Times("x", 1000), 2 + (CLrcParser::kMaxTextChars - 6) / 1000},
    {"many lines each with many tags", true,
     (Times("[9:00]", 100) + Times("y", 20) + QStringLiteral("\n")).repeated(1000),
     CLrcParser::kMaxLines},
    {"many word times on a line sung many times", true,
     Times("[9:00]", 5000) + Times("<9:00>a", 40000), 2 + (CLrcParser::kMaxTextChars - 6) / 40000},
    {"many word times after blanks on a line sung many times", true,
     Times("[9:00]", 20) + Times(" <9:00>", 60000) + Times("a<9:00>", 60000),
     2 + (CLrcParser::kMaxTextChars - 6) / 60000},
    {"huge single timed line, and one after it", true,
     QStringLiteral("[9:00]") + Times("z", 900000) + QStringLiteral("\n[9:01]after"), 2},
    {"huge single plain line", false, Times("z", 900000), 2},
};

INSTANTIATE_TEST_SUITE_P(Bounds, LrcBoundTable, ::testing::ValuesIn(kBounds));

struct TimeCase
{
    const char* tag;
    // The time in milliseconds, or -1 where the tag is no time.
    qint64 ms;
};

class LrcTimeTable : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(LrcTimeTable, ReadsTheTag)
{
    // ParseTime gets what stands between the brackets, without the brackets themselves.
    EXPECT_EQ(CLrcParser::ParseTime(QString::fromLatin1(GetParam().tag)), GetParam().ms)
        << GetParam().tag;
}

// The digits after the point are a decimal fraction, so .5 is 500 ms, .05 is 50 and .005 is 5.
// Minutes take one to three digits, seconds exactly two and below 60, the fraction one to three if
// there is a point. The largest time is 999 * 60000 + 59999 = 59999999. Blanks on either side make
// it no time.
const TimeCase kTimes[] = {
    {"00:00.00", 0},          {"00:01.5", 1500}, {"00:01.05", 1050},
    {"00:01.005", 1005},      {"02:03", 123000}, {"9:59.99", 599990},
    {"999:59.999", 59999999}, {"00:60.00", -1},  {"00:1", -1},
    {"1000:00", -1},          {"00:00.", -1},    {"00:00.0000", -1},
    {":00.00", -1},           {"00-00.00", -1},  {"00:00.00 ", -1},
    {" 00:00.00", -1},        {"ti", -1},        {"", -1},
};

INSTANTIATE_TEST_SUITE_P(Times, LrcTimeTable, ::testing::ValuesIn(kTimes));

TEST(Lyrics, FindsTheLineOfAMoment)
{
    const CLyrics lyrics =
        *CLrcParser::Parse(QStringLiteral("[00:01.00]a\n[00:02.00]b\n[00:04.00]c"));
    EXPECT_EQ(lyrics.LineAt(0), -1);
    EXPECT_EQ(lyrics.LineAt(999), -1);
    // A line begins at exactly its own time and lasts until the millisecond before the next.
    EXPECT_EQ(lyrics.LineAt(1000), 0);
    EXPECT_EQ(lyrics.LineAt(3999), 1);
    EXPECT_EQ(lyrics.LineAt(4000), 2);
    EXPECT_EQ(lyrics.NextChangeAfter(0), 1000);
    // The search is strictly after the moment given: asked at 1000, it passes over the line that
    // starts there. A timer set from the answer therefore moves forward each time.
    EXPECT_EQ(lyrics.NextChangeAfter(1000), 2000);
    // After the last line has begun there is no further change.
    EXPECT_EQ(lyrics.NextChangeAfter(4000), -1);
    EXPECT_EQ(lyrics.Text(), QStringLiteral("a\nb\nc"));
}

TEST(Lyrics, SpreadsUnsyncedLinesOverTheSong)
{
    // The blank line is kept in the parsed text but gets no share of the time below.
    const CLyrics plain = *CLrcParser::Parse(QStringLiteral("a\n\nb\nc\nd"));
    ASSERT_FALSE(plain.bSynced);
    // Unsynced lines have no times to search, so there is no current line even far into the song.
    EXPECT_EQ(plain.LineAt(100000), -1);
    // Gives a new CLyrics and leaves plain unsynced, which the last check relies on.
    const CLyrics spread = plain.SpreadOver(8000);
    EXPECT_TRUE(spread.bSynced);
    // Tells these evenly spread times from times that were read out of a file.
    EXPECT_TRUE(spread.bSpread);
    ASSERT_EQ(spread.arrLines.size(), 4);
    EXPECT_EQ(spread.arrLines.at(0).timeMs, 0);
    // Four lines with words share 8000 ms, so each gets 2000 and they start at 0, 2000, 4000 and
    // 6000.
    EXPECT_EQ(spread.arrLines.at(1).timeMs, 2000);
    EXPECT_EQ(spread.arrLines.at(3).timeMs, 6000);
    // 5000 lies between the starts at 4000 and 6000, so it is the third line, index 2.
    EXPECT_EQ(spread.LineAt(5000), 2);
    // Before the length is known the lines stay unsynced.
    EXPECT_FALSE(plain.SpreadOver(0).bSynced);
}
} // namespace
