// Which encoding a lyrics file is read in, and what text comes out.
#include "base/CGb18030Codec.h"
#include "lyrics/CLrcDecoder.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace
{
using Encoding = TextEncoding;

// Checks that lyrics bytes are recognised as the right encoding and decoded to the right text.
// Each table row pairs bytes with the encoding and text expected of them, and one test body runs
// Detect and Decode on the same bytes. The UTF and GB18030 rows are encoded here from known text,
// while Big5 and Shift-JIS come as fixed bytes.
const QString kText = QStringLiteral("[ti:青花瓷]\n[00:01.00]天青色等烟雨 Blue & white\n");

// The byte order mark is written by default; passing {} as flags leaves it out, for the rows that
// must be recognised without one.
QByteArray Utf16(QStringConverter::Encoding encoding, const QString& text,
                 QStringEncoder::Flags flags = QStringEncoder::Flag::WriteBom)
{
    QStringEncoder encoder(encoding, flags);
    return encoder.encode(text);
}

// These bytes come from the program's own codec, so the GB18030 rows check a round trip rather
// than bytes fixed in advance.
QByteArray Gb18030(const QString& text)
{
    CGb18030Codec codec;
    return codec.Encode(text);
}

// Saved by a Taiwanese tool: read as GB18030 it came out as "ぐ或琌┋褐".
const QByteArray kBig5("[ti:\xA4\xB0\xBB\xF2\xAC\x4F\xA9\xAF\xBA\xD6]\n"
                       "[00:01.00]\xA4\xB0\xBB\xF2\xAC\x4F\xA9\xAF\xBA\xD6\n"
                       "[00:05.50]\xA7\xDA\xAD\xCC\xAA\xBA\xB7\x52\n");
const QString kBig5Text =
    QStringLiteral("[ti:什麼是幸福]\n[00:01.00]什麼是幸福\n[00:05.50]我們的愛\n");
const QByteArray kShiftJis("[ti:\x82\xB3\x82\xAD\x82\xE7]\n"
                           "[00:01.00]\x82\xB3\x82\xAD\x82\xE7 \x82\xB3\x82\xAD\x82\xE7\n"
                           "[00:04.00]\x8D\xA1\x81\x41\x8D\xE7\x82\xAB\x8C\xD6\x82\xE9\n");
const QString kShiftJisText =
    QStringLiteral("[ti:さくら]\n[00:01.00]さくら さくら\n[00:04.00]今、咲き誇る\n");

struct DecodeCase
{
    const char* name;
    QByteArray bytes;
    Encoding encoding;
    QString text;
};

// Googletest finds this by argument type and prints the row's name on a failure, instead of a dump
// of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LrcDecoderTable : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(LrcDecoderTable, DetectsAndDecodes)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(CLrcDecoder::Detect(c.bytes), c.encoding);
    EXPECT_EQ(CLrcDecoder::Decode(c.bytes), c.text);
}

std::vector<DecodeCase> Cases()
{
    // Bytes with nothing beyond ASCII, and no bytes at all, are reported as Cp1252, not UTF-8; a
    // mark alone is enough for UTF-8. The last row passes its length, 5, because the text holds a
    // zero byte: two bytes of mark, two for the a, and a lone b that decodes to U+FFFD.
    return {
        {"UTF-8", kText.toUtf8(), Encoding::Utf8, kText},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + kText.toUtf8(), Encoding::Utf8, kText},
        {"UTF-16 LE with a mark", Utf16(QStringConverter::Utf16LE, kText), Encoding::Utf16LE,
         kText},
        {"UTF-16 BE with a mark", Utf16(QStringConverter::Utf16BE, kText), Encoding::Utf16BE,
         kText},
        {"UTF-16 LE without a mark", Utf16(QStringConverter::Utf16LE, kText, {}), Encoding::Utf16LE,
         kText},
        {"UTF-16 BE without a mark", Utf16(QStringConverter::Utf16BE, kText, {}), Encoding::Utf16BE,
         kText},
        {"GB18030", Gb18030(kText), Encoding::Gb18030, kText},
        {"Big5", kBig5, Encoding::Big5, kBig5Text},
        {"Shift-JIS", kShiftJis, Encoding::ShiftJis, kShiftJisText},
        // Characters beyond GBK, in GB18030's four-byte form.
        {"GB18030 four-byte characters", Gb18030(QStringLiteral("[00:01.00]天青色等烟雨€😀")),
         Encoding::Gb18030, QStringLiteral("[00:01.00]天青色等烟雨€😀")},
        // ASCII reads the same in every encoding that is not UTF-16.
        {"plain ASCII", QByteArray("[00:01.00]la la"), Encoding::Cp1252,
         QStringLiteral("[00:01.00]la la")},
        // One GBK line in an otherwise UTF-8 file makes the whole file GBK.
        {"mostly UTF-8 with one GBK line",
         QByteArray("[00:01.00]ok\n") + Gb18030(QStringLiteral("[00:02.00]烟雨")),
         Encoding::Gb18030, QStringLiteral("[00:01.00]ok\n[00:02.00]烟雨")},
        {"empty", QByteArray(), Encoding::Cp1252, QString()},
        {"a mark alone", QByteArray("\xEF\xBB\xBF"), Encoding::Utf8, QString()},
        {"UTF-16 LE with an odd last byte",
         QByteArray("\xFF\xFE"
                    "a\0b",
                    5),
         Encoding::Utf16LE, QStringLiteral("a\uFFFD")},
    };
}

// No name function is given, so the tests are numbered by position, and a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Encodings, LrcDecoderTable, ::testing::ValuesIn(Cases()));
} // namespace
