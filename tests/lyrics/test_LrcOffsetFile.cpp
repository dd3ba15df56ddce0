// The [offset:] of a lyrics file rewritten in place, in whatever encoding the file is in.
#include "lyrics/CLrcDecoder.h"
#include "lyrics/CLrcOffsetFile.h"
#include "lyrics/CLrcParser.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace
{
QByteArray Utf16(QStringConverter::Encoding encoding, const QString& text, bool bom)
{
    QStringEncoder encoder(encoding,
                           bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

// Big5 for "什麼是幸福": its second byte 0x4F is a Latin letter, as the second bytes of Big5
// and Shift-JIS characters may be.
const QByteArray kBig5Line("[00:01.00]\xA4\xB0\xBB\xF2\xAC\x4F\xA9\xAF\xBA\xD6");

struct OffsetCase
{
    const char* name;
    QByteArray bytes;
    qint64 offsetMs;
    QByteArray expected;
};

void PrintTo(const OffsetCase& c, std::ostream* os)
{
    *os << c.name;
}

class LrcOffsetFileTable : public ::testing::TestWithParam<OffsetCase>
{
};

TEST_P(LrcOffsetFileTable, RewritesOnlyTheOffset)
{
    const QByteArray out = CLrcOffsetFile::WithOffset(GetParam().bytes, GetParam().offsetMs);
    EXPECT_EQ(out.toHex(' '), GetParam().expected.toHex(' '));
    // And the parser reads what was written.
    const std::optional<CLyrics> lyrics = CLrcParser::Parse(CLrcDecoder::Decode(out));
    ASSERT_TRUE(lyrics.has_value());
    EXPECT_EQ(lyrics->nOffsetMs, GetParam().offsetMs);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LrcOffsetFileTable,
    ::testing::Values(
        OffsetCase{"ReplacesTheOffsetLine", "[ti:a]\n[offset:+500]\n[00:01.00]x\n", 600,
                   "[ti:a]\n[offset:600]\n[00:01.00]x\n"},
        OffsetCase{"ReplacesAnOffsetWrittenWithSpaces", "[ Offset : -20 ]\r\n[00:01.00]x", -100,
                   "[offset:-100]\r\n[00:01.00]x"},
        OffsetCase{"ReplacesEveryOffsetLine", "[offset:1]\n[00:01.00]x\n[offset:2]\n", 100,
                   "[offset:100]\n[00:01.00]x\n[offset:100]\n"},
        OffsetCase{"ZeroTakesTheOffsetLinesAway", "[offset:100]\r\n[00:01.00]x\r\n[offset:2]", 0,
                   "[00:01.00]x\r\n"},
        OffsetCase{"ZeroWhereThereIsNoneChangesNothing", "[00:01.00]x\n", 0, "[00:01.00]x\n"},
        OffsetCase{"ATimedLineThatBeginsLikeAnOffsetStays", "[offset:1][00:01.00]x\n", 100,
                   "[offset:100]\n[offset:1][00:01.00]x\n"},
        OffsetCase{"PutsOneFirstWhereThereIsNone", "[00:01.00]x\n", 100,
                   "[offset:100]\n[00:01.00]x\n"},
        OffsetCase{"WithTheFilesLineBreaks", "[00:01.00]x\r\n[00:02.00]y\r\n", -100,
                   "[offset:-100]\r\n[00:01.00]x\r\n[00:02.00]y\r\n"},
        OffsetCase{"AfterAByteOrderMark", "\xEF\xBB\xBF[00:01.00]x", 100,
                   "\xEF\xBB\xBF[offset:100]\n[00:01.00]x"},
        OffsetCase{"LegacyBytesStayAsTheyWere", "[offset:0]\n" + kBig5Line + "\n", 200,
                   "[offset:200]\n" + kBig5Line + "\n"},
        OffsetCase{"Utf16LeWithoutAMark",
                   Utf16(QStringConverter::Utf16LE,
                         QStringLiteral("[offset:5]\n[00:01.00]天青色等烟雨\n"), false),
                   300,
                   Utf16(QStringConverter::Utf16LE,
                         QStringLiteral("[offset:300]\n[00:01.00]天青色等烟雨\n"), false)},
        OffsetCase{
            "Utf16BeWithAMarkAndNoOffset",
            Utf16(QStringConverter::Utf16BE, QStringLiteral("[00:01.00]天青色等烟雨\n"), true),
            -300,
            Utf16(QStringConverter::Utf16BE,
                  QStringLiteral("[offset:-300]\n[00:01.00]天青色等烟雨\n"), true)}),
    [](const ::testing::TestParamInfo<OffsetCase>& testInfo) { return testInfo.param.name; });
// Zero bytes that do not make UTF-16: no lyrics file, and a line put in front would shift them
// so that the file then reads as UTF-16. Such a file is left as it was.
TEST(LrcOffsetFile, BytesWithZerosThatAreNoUtf16AreLeftAlone)
{
    const QByteArray bytes("\0\1\0\0", 4);
    EXPECT_EQ(CLrcOffsetFile::WithOffset(bytes, -1500).toHex(' '), bytes.toHex(' '));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("坏的.lrc"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    EXPECT_FALSE(CLrcOffsetFile::Write(path, -1500));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toHex(' '), bytes.toHex(' '));
}
} // namespace
