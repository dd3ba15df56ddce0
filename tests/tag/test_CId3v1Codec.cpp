/*
 * Checks the 128-byte ID3v1 record codec in both directions against bytes laid out by hand. Record
 * builds the reference bytes without calling the codec, so a mistake in Read cannot hide behind
 * the same mistake in Build. Two parameterised suites draw on case tables, one from record to
 * texts and one from texts to record. Separate tests then cover round trips, two-byte sequences
 * given straight to the GB18030 decoder, and recognition of a tag.
 */
#include "tag/CId3v1Codec.h"

#include <gtest/gtest.h>

#include <ostream>

using Fields = CId3v1Codec::Fields;

// GoogleTest finds this through argument-dependent lookup when it prints a Fields value in a
// failed comparison. It has to stay outside the unnamed namespace below, which that lookup does
// not search; there it would be ignored and failures would no longer show the texts.
void PrintTo(const Fields& f, std::ostream* os)
{
    *os << "{" << f.title.toStdString() << " | " << f.artist.toStdString() << " | "
        << f.album.toStdString() << " | " << f.year.toStdString() << " | "
        << f.comment.toStdString() << "}";
}

namespace
{
// A record laid out by hand: the raw bytes of each field at its offset, zeros elsewhere.
QByteArray Record(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                  const QByteArray& year, const QByteArray& comment, char genre = 0)
{
    // The fields fill the record exactly: 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128, which gives the
    // offsets 3, 33, 63, 93, 97 and 127 used below.
    QByteArray record(128, '\0');
    record.replace(0, 3, "TAG");
    // Replaces as many bytes as it inserts, so the record keeps its 128 bytes and a short text
    // leaves the zeros behind it in place. The length check catches a table entry that would run
    // into the next field.
    auto put = [&record](int offset, int length, const QByteArray& bytes) {
        EXPECT_LE(bytes.size(), length);
        record.replace(offset, bytes.size(), bytes);
    };
    put(3, 30, title);
    put(33, 30, artist);
    put(63, 30, album);
    put(93, 4, year);
    put(97, 30, comment);
    record[127] = genre;
    return record;
}

// Expected where the bytes form no defined character, or where a field ends in the middle of one.
const QString kReplacement(QChar::ReplacementCharacter);

struct ReadCase
{
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    QByteArray record;
    Fields expected;
};

class Id3v1Read : public ::testing::TestWithParam<ReadCase>
{
};

// The record must first pass IsTag, so that a slip in the hand-made bytes is told apart from a
// wrong decoding.
TEST_P(Id3v1Read, FieldsEndAtTheirFirstZeroByteOrTheirOwnEnd)
{
    CId3v1Codec codec;
    EXPECT_TRUE(CId3v1Codec::IsTag(GetParam().record));
    EXPECT_EQ(codec.Read(GetParam().record), GetParam().expected);
}

// A literal with a zero byte inside needs an explicit length, as in QByteArray("abc\0def", 7),
// because the conversion from a plain literal stops at the first zero. In the last case 25 letters
// and 5 bytes fill the title's 30; its final CF would pair with the artist's first byte D6 if the
// fields were decoded together, so decoding has to take each field's bytes on their own.
INSTANTIATE_TEST_SUITE_P(
    Records, Id3v1Read,
    ::testing::Values(
        ReadCase{"FourCharYearWithComment",
                 Record("Song", "Singer", "Album", "2012", "a comment"),
                 {"Song", "Singer", "Album", "2012", "a comment"}},
        ReadCase{"TitleFillingAllThirtyBytes",
                 Record(QByteArray(30, 'T'), "Artist", "", "", ""),
                 {QString(30, 'T'), "Artist", "", "", ""}},
        ReadCase{"AllFieldsFull",
                 Record(QByteArray(30, 'T'), QByteArray(30, 'A'), QByteArray(30, 'B'), "1999",
                        QByteArray(30, 'C'), 12),
                 {QString(30, 'T'), QString(30, 'A'), QString(30, 'B'), "1999", QString(30, 'C')}},
        ReadCase{"EmptyFields", Record("", "", "", "", ""), {}},
        ReadCase{"GbkChinese",
                 Record("\xC6\xDF\xC0\xEF\xCF\xE3", "\xD6\xDC\xBD\xDC\xC2\xD7",
                        "\xC0\xBD\xE1\xB6\xD2\xF4\xC0\xD6", "2004", "\xA2\xE3"),
                 {QStringLiteral("七里香"), QStringLiteral("周杰伦"), QStringLiteral("澜岫音乐"),
                  "2004", QStringLiteral("€")}},
        // These bytes would also pass a loose UTF-8 test; they are read as GBK all the same.
        ReadCase{"GbkThatLooksLikeUtf8",
                 Record("\xC1\xAA\xCD\xA8", "", "", "", ""),
                 {QStringLiteral("联通"), "", "", "", ""}},
        ReadCase{"CommentWithAZeroByteInTheMiddle",
                 Record("", "", "", "", QByteArray("abc\0def", 7)),
                 {"", "", "", "", "abc"}},
        ReadCase{"Id3v11TrackNumberAfterTheComment",
                 Record("", "", "", "", QByteArray("note").leftJustified(28, '\0') + "\0\x07"),
                 {"", "", "", "", "note"}},
        // Bytes that are no GB18030 are Western text.
        ReadCase{"BytesThatAreNoGb18030AreWestern",
                 Record("a\xFF"
                        "b",
                        "\x80", "", "", ""),
                 {QStringLiteral("aÿb"), QStringLiteral("€"), "", "", ""}},
        ReadCase{"UndefinedBytesBecomeReplacementCharacters",
                 Record("a\x81", "", "", "", ""),
                 {QStringLiteral("a") + kReplacement, "", "", "", ""}},
        // The last byte of the title starts a double-byte character whose second byte would be
        // the artist's first: the title stops at its own end.
        ReadCase{"LeadByteAtTheEndOfAFullField",
                 Record(QByteArray(25, 'T') + "\xC6\xDF\xC0\xEF\xCF", "\xD6\xDC\xBD\xDC\xC2\xD7",
                        "", "", ""),
                 {QString(25, 'T') + QStringLiteral("七里") + kReplacement,
                  QStringLiteral("周杰伦"), "", "", ""}}),
    [](const ::testing::TestParamInfo<ReadCase>& testInfo) { return testInfo.param.name; });

struct BuildCase
{
    const char* name;
    Fields fields;
    quint8 genre;
    QByteArray expected;
};

class Id3v1Build : public ::testing::TestWithParam<BuildCase>
{
};

// Compared as spaced hex, so a failure shows which byte of the record differs, including zeros and
// bytes that are not text.
TEST_P(Id3v1Build, TextsAreCutToTheirFieldsAtWholeCharacters)
{
    CId3v1Codec codec;
    const QByteArray record = codec.Build(GetParam().fields, GetParam().genre);
    EXPECT_EQ(record.toHex(' '), GetParam().expected.toHex(' '));
}

// The limit counts encoded bytes, not characters. "201中" needs 3 + 2 = 5 bytes, so a year of 4
// keeps "201", while "20中" needs exactly 4 and stays whole. Likewise 27 letters and a four-byte
// emoji make 31 bytes, one too many for the comment, so the emoji goes entirely and its place
// holds zeros.
INSTANTIATE_TEST_SUITE_P(
    Texts, Id3v1Build,
    ::testing::Values(
        BuildCase{"AllEmptyIsTagAndZeros", {}, 0, Record("", "", "", "", "")},
        BuildCase{"EachTextInItsOwnField",
                  {"title", "artist", "album", "2012", "comment"},
                  7,
                  Record("title", "artist", "album", "2012", "comment", 7)},
        BuildCase{"FortyByteTitleKeepsItsFirstThirty",
                  {QString(30, 'a') + QString(10, 'b'), "", "", "", ""},
                  0,
                  Record(QByteArray(30, 'a'), "", "", "", "")},
        BuildCase{
            "FiveCharYearKeepsFour", {"", "", "", "20120", ""}, 0, Record("", "", "", "2012", "")},
        BuildCase{"GbkChinese",
                  {QStringLiteral("七里香"), QStringLiteral("周杰伦"), "", "", ""},
                  0,
                  Record("\xC6\xDF\xC0\xEF\xCF\xE3", "\xD6\xDC\xBD\xDC\xC2\xD7", "", "", "")},
        // 29 bytes and a two-byte character: the character is left out whole.
        BuildCase{"DoubleByteCharacterAcrossTheFieldEnd",
                  {QString(29, 'a') + QStringLiteral("中国"), "", "", "", ""},
                  0,
                  Record(QByteArray(29, 'a'), "", "", "", "")},
        BuildCase{"DoubleByteCharacterAcrossTheYearEnd",
                  {"", "", "", QStringLiteral("201中"), ""},
                  0,
                  Record("", "", "", "201", "")},
        BuildCase{"DoubleByteCharacterFillingTheYear",
                  {"", "", "", QStringLiteral("20中"), ""},
                  0,
                  Record("", "", "", "20\xD6\xD0", "")},
        BuildCase{"FourByteCharacterAcrossTheFieldEnd",
                  {"", "", "", "", QString(27, 'c') + QStringLiteral("😀")},
                  0,
                  Record("", "", "", "", QByteArray(27, 'c'))}),
    [](const ::testing::TestParamInfo<BuildCase>& testInfo) { return testInfo.param.name; });

// A round trip gives equal fields only while each text fits, so new cases must stay within the
// byte limits. Two of these sit right on them: the fifteen characters of the second album take 30
// bytes, and "二〇" takes the year's 4.
TEST(Id3v1Codec, ChineseTextsRoundTrip)
{
    CId3v1Codec codec;
    const Fields cases[] = {
        {QStringLiteral("七里香"), QStringLiteral("周杰伦"), QStringLiteral("澜岫音乐伴侣"),
         QStringLiteral("二〇"), QStringLiteral("欧科了。。。")},
        {QStringLiteral("联通"), QStringLiteral("€ and ASCII"),
         QStringLiteral("十五个汉字十五个汉字十五个汉字"), "2012",
         QStringLiteral("😀 needs four bytes")},
    };
    for (const Fields& fields : cases)
        EXPECT_EQ(codec.Read(codec.Build(fields, 0)), fields);
}

// Runs through all 255 x 255 pairs without a zero byte, which would end a field. A pair is either
// one character or two separate ones, so an empty result would mean lost text and a longer one
// invented text. The assertion stops at the first bad pair instead of reporting thousands.
TEST(Id3v1Codec, EveryTwoByteSequenceDecodesToOneOrTwoCharacters)
{
    CGb18030Codec text;
    for (int first = 1; first < 256; ++first)
        for (int second = 1; second < 256; ++second) {
            const char bytes[] = {static_cast<char>(first), static_cast<char>(second)};
            const qsizetype length = text.Decode(QByteArrayView(bytes, 2)).size();
            ASSERT_TRUE(length == 1 || length == 2) << first << " " << second << " -> " << length;
        }
}

// A change to the third byte alone is enough to refuse the record. The identifier by itself is not
// enough to accept one: the bare three bytes "TAG" are refused too.
TEST(Id3v1Codec, TagIsRecognisedByItsFirstThreeBytesOnly)
{
    EXPECT_TRUE(CId3v1Codec::IsTag(Record("", "", "", "", "")));
    QByteArray notATag = Record("", "", "", "", "");
    notATag[2] = 'X';
    EXPECT_FALSE(CId3v1Codec::IsTag(notATag));
    EXPECT_FALSE(CId3v1Codec::IsTag(QByteArray("TAG")));
}
} // namespace
