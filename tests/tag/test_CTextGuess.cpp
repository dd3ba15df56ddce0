/*
 * Checks that CTextGuess recovers the encoding of unlabelled bytes and decodes them to the right
 * characters. Two tables drive it: short names go through GuessLegacy and then Decode with the
 * guess, while whole cue sheets and lyrics go through DecodeDocument, which returns encoding and
 * text together. Each row pairs raw bytes with the same text in UTF-8, so a wrong guess and a
 * wrong decoding both show. Separate tests cover pooling a tag's texts into one guess, bytes that
 * fit no encoding, and turning encoding names back into values.
 */
#include "tag/CTextGuess.h"

#include <gtest/gtest.h>

#include <QString>

namespace
{
struct LegacyCase
{
    // Built with an explicit length that must be kept in step with the literal: a larger one reads
    // past it, a smaller one cuts the last character.
    QByteArray bytes;
    const char* text;
    // Utf8 is among the expected answers too, and plain ASCII such as "Hello" counts as Cp1252. 王菲
    // stands in the table twice, as four GB18030 bytes and as six UTF-8 bytes.
    TextEncoding expected;
};

// Names as taggers on Windows wrote them, declared Latin-1. The short ones are the hard cases:
// two or three characters give the guess little to go on.
const LegacyCase kLegacy[] = {
    {QByteArray("\xB0\xAE\xC4\xE3\xD2\xBB\xCD\xF2\xC4\xEA", 10), "爱你一万年",
     TextEncoding::Gb18030},
    {QByteArray("\xC1\xF5\xB5\xC2\xBB\xAA", 6), "刘德华", TextEncoding::Gb18030},
    {QByteArray("\xCD\xF5\xB7\xC6", 4), "王菲", TextEncoding::Gb18030},
    {QByteArray("\xB3\xC2\xDE\xC8\xD1\xB8", 6), "陈奕迅", TextEncoding::Gb18030},
    {QByteArray("\xD5\xC5\xD1\xA7\xD3\xD1", 6), "张学友", TextEncoding::Gb18030},
    {QByteArray("\xCB\xEF\xD1\xE0\xD7\xCB", 6), "孙燕姿", TextEncoding::Gb18030},
    {QByteArray("\xB5\xCB\xC0\xF6\xBE\xFD", 6), "邓丽君", TextEncoding::Gb18030},
    {QByteArray("\xC4\xAA\xCE\xC4\xCE\xB5", 6), "莫文蔚", TextEncoding::Gb18030},
    {QByteArray("\xC0\xEE\xD7\xDA\xCA\xA2", 6), "李宗盛", TextEncoding::Gb18030},
    {QByteArray("\xD4\xC2\xC1\xC1\xB4\xFA\xB1\xED\xCE\xD2\xB5\xC4\xD0\xC4", 14), "月亮代表我的心",
     TextEncoding::Gb18030},
    {QByteArray("\xA9\x50\xAA\x4E\xAD\xDB", 6), "周杰倫", TextEncoding::Big5},
    {QByteArray("\xA4\xB0\xBB\xF2\xAC\x4F\xA9\xAF\xBA\xD6", 10), "什麼是幸福", TextEncoding::Big5},
    {QByteArray("\xB1\x69\xBE\xC7\xA4\xCD", 6), "張學友", TextEncoding::Big5},
    {QByteArray("\xBE\x48\xC4\x52\xA7\x67", 6), "鄧麗君", TextEncoding::Big5},
    {QByteArray("\x95\x6C\x8D\xE8\x82\xA0\x82\xE4\x82\xDD", 10), "浜崎あゆみ",
     TextEncoding::ShiftJis},
    {QByteArray("\x93\x8C\x8B\x9E", 4), "東京", TextEncoding::ShiftJis},
    {QByteArray("\x89\x46\x91\xBD\x93\x63\x83\x71\x83\x4A\x83\x8B", 12), "宇多田ヒカル",
     TextEncoding::ShiftJis},
    {QByteArray("\x82\xB3\x82\xAD\x82\xE7", 6), "さくら", TextEncoding::ShiftJis},
    {QByteArray("\x42\x6A\xF6\x72\x6B", 5), "Björk", TextEncoding::Cp1252},
    {QByteArray("\x45\x6C\x20\x6C\x65\xF3\x6E\x20\x62\x61\x69\x6C\x61\x72\xED\x6E", 16),
     "El león bailarín", TextEncoding::Cp1252},
    {QByteArray("\x43\x61\x66\xE9\x20\x64\x65\x6C\x20\x4D\x61\x72", 12), "Café del Mar",
     TextEncoding::Cp1252},
    {QByteArray("\x42\x65\x79\x6F\x6E\x63\xE9", 7), "Beyoncé", TextEncoding::Cp1252},
    {QByteArray("\x53\x69\x67\x75\x72\x20\x52\xF3\x73", 9), "Sigur Rós", TextEncoding::Cp1252},
    {QByteArray("\x4D\x6F\x74\xF6\x72\x68\x65\x61\x64", 9), "Motörhead", TextEncoding::Cp1252},
    {QByteArray("\x4D\xF6\x74\x6C\x65\x79\x20\x43\x72\xFC\x65", 11), "Mötley Crüe",
     TextEncoding::Cp1252},
    {QByteArray("\x48\x65\x6C\x6C\x6F", 5), "Hello", TextEncoding::Cp1252},
    {QByteArray("\x44\x76\x6F\xC5\x99\xC3\xA1\x6B", 8), "Dvořák", TextEncoding::Utf8},
    {QByteArray("\xE7\x8E\x8B\xE8\x8F\xB2", 6), "王菲", TextEncoding::Utf8},
    {QByteArray("\x42\x6A\xC3\xB6\x72\x6B", 6), "Björk", TextEncoding::Utf8},
    {QByteArray("\xE6\xB5\x9C\xE5\xB4\x8E\xE3\x81\x82\xE3\x82\x86\xE3\x81\xBF", 15), "浜崎あゆみ",
     TextEncoding::Utf8},
};

// Instantiated under the prefix Names, so its suite is called Names/LegacyGuess. That keeps it
// apart from the plain TEST suite LegacyGuess below, which has a different fixture; googletest
// fails tests of one suite whose fixtures differ.
class LegacyGuess : public testing::TestWithParam<LegacyCase>
{
};

TEST_P(LegacyGuess, ChoosesTheEncodingItWasWrittenIn)
{
    const LegacyCase& c = GetParam();
    // GuessLegacy takes several texts at once; the braces pass just this one, so a short name gets
    // no help from others.
    const TextEncoding guessed = CTextGuess::GuessLegacy({c.bytes});
    EXPECT_EQ(CTextGuess::Name(guessed), CTextGuess::Name(c.expected)) << c.text;
    // Decodes with the guess, not with the expected encoding, so the guess is tested by the text
    // it leads to.
    EXPECT_EQ(CTextGuess::Decode(c.bytes, guessed), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(Names, LegacyGuess, testing::ValuesIn(kLegacy));

TEST(LegacyGuess, OneTagGetsOneEncodingFromAllItsTexts)
{
    // "王菲" alone is plainly GBK; pooled with a Western album name the tag stays Chinese, and
    // the Western name, being ASCII here, reads the same either way.
    const QByteArray artist("\xCD\xF5\xB7\xC6", 4);
    // The second text is pure ASCII, and ASCII alone counts as Cp1252 in the table above. It must
    // not outvote the four high bytes of the artist.
    EXPECT_EQ(CTextGuess::GuessLegacy({artist, "Faye Wong Best"}), TextEncoding::Gb18030);
    // A lone accented name beside plain ASCII keeps the tag Western.
    EXPECT_EQ(CTextGuess::GuessLegacy({"Homogenic", QByteArray("Bj\xF6rk", 5)}),
              TextEncoding::Cp1252);
}

struct DocumentCase
{
    // Shown only in failure messages. The instantiation passes no name function, so the tests are
    // numbered by row and spaces are fine here.
    const char* name;
    // The length is essential for the UTF-16 rows: without it the constructor stops at the first
    // zero byte, and 5B 00 74 00 would shrink to the single byte 5B.
    QByteArray bytes;
    const char* text;
    TextEncoding expected;
};

// Byte order marks are consumed, not decoded. The marked UTF-8 row has 64 bytes and the unmarked
// row with the same lyrics 61, yet both expect the same text; the marked UTF-16BE row has 86 bytes
// against 84 for the same lyrics in unmarked UTF-16LE. Without a mark the byte order has to come
// from the content: the opening bracket is 5B 00 in one order and 00 5B in the other.
const DocumentCase kDocuments[] = {
    {"cue in GBK, short titles",
     QByteArray("\x52\x45\x4D\x20\x47\x45\x4E\x52\x45\x20\x50\x6F\x70\x0D\x0A\x52\x45\x4D\x20\x44"
                "\x41\x54\x45\x20"
                "\x31\x39\x39\x34\x0D\x0A\x50\x45\x52\x46\x4F\x52\x4D\x45\x52\x20\x22\xCD\xF5\xB7"
                "\xC6\x22\x0D\x0A"
                "\x54\x49\x54\x4C\x45\x20\x22\xBA\xFA\xCB\xBC\xC2\xD2\xCF\xEB\x22\x0D\x0A\x46\x49"
                "\x4C\x45\x20\x22"
                "\xBA\xFA\xCB\xBC\xC2\xD2\xCF\xEB\x2E\x66\x6C\x61\x63\x22\x20\x57\x41\x56\x45\x0D"
                "\x0A\x20\x20\x54"
                "\x52\x41\x43\x4B\x20\x30\x31\x20\x41\x55\x44\x49\x4F\x0D\x0A\x20\x20\x20\x20\x54"
                "\x49\x54\x4C\x45"
                "\x20\x22\xC3\xCE\xD6\xD0\xC8\xCB\x22\x0D\x0A\x20\x20\x20\x20\x49\x4E\x44\x45\x58"
                "\x20\x30\x31\x20"
                "\x30\x30\x3A\x30\x30\x3A\x30\x30\x0D\x0A",
                154),
     "REM GENRE Pop\r\nREM DATE 1994\r\nPERFORMER \"王菲\"\r\nTITLE \"胡思乱想\"\r\nFILE "
     "\"胡思乱想.flac\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"梦中人\"\r\n    INDEX 01 "
     "00:00:00\r\n",
     TextEncoding::Gb18030},
    {"lyrics in Big5",
     QByteArray("\x5B\x74\x69\x3A\xA4\xB0\xBB\xF2\xAC\x4F\xA9\xAF\xBA\xD6\x5D\x0A\x5B\x30\x30\x3A"
                "\x30\x31\x2E\x30"
                "\x30\x5D\xA4\xB0\xBB\xF2\xAC\x4F\xA9\xAF\xBA\xD6\x0A\x5B\x30\x30\x3A\x30\x35\x2E"
                "\x30\x30\x5D\xA7"
                "\xDA\xA4\xA3\xAA\xBE\xB9\x44\x0A",
                56),
     "[ti:什麼是幸福]\n[00:01.00]什麼是幸福\n[00:05.00]我不知道\n", TextEncoding::Big5},
    {"lyrics in Shift-JIS",
     QByteArray("\x5B\x30\x30\x3A\x30\x31\x2E\x30\x30\x5D\x82\xB3\x82\xAD\x82\xE7\x20\x82\xB3\x82"
                "\xAD\x82\xE7\x0A"
                "\x5B\x30\x30\x3A\x30\x34\x2E\x30\x30\x5D\x82\xE2\x82\xE6\x82\xA2\x82\xCC\x8B\xF3"
                "\x82\xCD\x0A",
                47),
     "[00:01.00]さくら さくら\n[00:04.00]やよいの空は\n", TextEncoding::ShiftJis},
    {"lyrics in UTF-8 without a mark",
     QByteArray("\x5B\x30\x30\x3A\x30\x31\x2E\x30\x30\x5D\xE6\x88\x91\xE6\x84\xBF\xE6\x84\x8F\x0A"
                "\x5B\x30\x30\x3A"
                "\x30\x33\x2E\x35\x30\x5D\xE6\x80\x9D\xE5\xBF\xB5\xE6\x98\xAF\xE4\xB8\x80\xE7\xA7"
                "\x8D\xE5\xBE\x88"
                "\xE7\x8E\x84\xE7\x9A\x84\xE4\xB8\x9C\xE8\xA5\xBF\x0A",
                61),
     "[00:01.00]我愿意\n[00:03.50]思念是一种很玄的东西\n", TextEncoding::Utf8},
    {"lyrics in UTF-16LE without a mark",
     QByteArray("\x5B\x00\x74\x00\x69\x00\x3A\x00\xC0\x4E\xBC\x9E\x2F\x66\x78\x5E\x8F\x79\x5D\x00"
                "\x0A\x00\x5B\x00"
                "\x30\x00\x30\x00\x3A\x00\x30\x00\x31\x00\x2E\x00\x30\x00\x30\x00\x5D\x00\xC0\x4E"
                "\xBC\x9E\x2F\x66"
                "\x78\x5E\x8F\x79\x0A\x00\x5B\x00\x30\x00\x30\x00\x3A\x00\x30\x00\x35\x00\x2E\x00"
                "\x30\x00\x30\x00"
                "\x5D\x00\x11\x62\x0D\x4E\xE5\x77\x53\x90\x0A\x00",
                84),
     "[ti:什麼是幸福]\n[00:01.00]什麼是幸福\n[00:05.00]我不知道\n", TextEncoding::Utf16LE},
    {"lyrics in UTF-16BE without a mark",
     QByteArray(
         "\x00\x5B\x00\x30\x00\x30\x00\x3A\x00\x30\x00\x31\x00\x2E\x00\x30\x00\x30\x00\x5D\x62\x11"
         "\x61\x3F"
         "\x61\x0F\x00\x0A\x00\x5B\x00\x30\x00\x30\x00\x3A\x00\x30\x00\x33\x00\x2E\x00\x35\x00\x30"
         "\x00\x5D"
         "\x60\x1D\x5F\xF5\x66\x2F\x4E\x00\x79\xCD\x5F\x88\x73\x84\x76\x84\x4E\x1C\x89\x7F\x00\x0A",
         70),
     "[00:01.00]我愿意\n[00:03.50]思念是一种很玄的东西\n", TextEncoding::Utf16BE},
    {"UTF-8 with a mark",
     QByteArray("\xEF\xBB\xBF\x5B\x30\x30\x3A\x30\x31\x2E\x30\x30\x5D\xE6\x88\x91\xE6\x84\xBF\xE6"
                "\x84\x8F\x0A\x5B"
                "\x30\x30\x3A\x30\x33\x2E\x35\x30\x5D\xE6\x80\x9D\xE5\xBF\xB5\xE6\x98\xAF\xE4\xB8"
                "\x80\xE7\xA7\x8D"
                "\xE5\xBE\x88\xE7\x8E\x84\xE7\x9A\x84\xE4\xB8\x9C\xE8\xA5\xBF\x0A",
                64),
     "[00:01.00]我愿意\n[00:03.50]思念是一种很玄的东西\n", TextEncoding::Utf8},
    {"UTF-16LE with a mark",
     QByteArray("\xFF\xFE\x5B\x00\x30\x00\x30\x00\x3A\x00\x30\x00\x31\x00\x2E\x00\x30\x00\x30\x00"
                "\x5D\x00\x55\x30"
                "\x4F\x30\x89\x30\x20\x00\x55\x30\x4F\x30\x89\x30\x0A\x00\x5B\x00\x30\x00\x30\x00"
                "\x3A\x00\x30\x00"
                "\x34\x00\x2E\x00\x30\x00\x30\x00\x5D\x00\x84\x30\x88\x30\x44\x30\x6E\x30\x7A\x7A"
                "\x6F\x30\x0A\x00",
                72),
     "[00:01.00]さくら さくら\n[00:04.00]やよいの空は\n", TextEncoding::Utf16LE},
    {"UTF-16BE with a mark",
     QByteArray("\xFE\xFF\x00\x5B\x00\x74\x00\x69\x00\x3A\x4E\xC0\x9E\xBC\x66\x2F\x5E\x78\x79\x8F"
                "\x00\x5D\x00\x0A"
                "\x00\x5B\x00\x30\x00\x30\x00\x3A\x00\x30\x00\x31\x00\x2E\x00\x30\x00\x30\x00\x5D"
                "\x4E\xC0\x9E\xBC"
                "\x66\x2F\x5E\x78\x79\x8F\x00\x0A\x00\x5B\x00\x30\x00\x30\x00\x3A\x00\x30\x00\x35"
                "\x00\x2E\x00\x30"
                "\x00\x30\x00\x5D\x62\x11\x4E\x0D\x77\xE5\x90\x53\x00\x0A",
                86),
     "[ti:什麼是幸福]\n[00:01.00]什麼是幸福\n[00:05.00]我不知道\n", TextEncoding::Utf16BE},
    {"cue in Western Latin-1",
     QByteArray("\x50\x45\x52\x46\x4F\x52\x4D\x45\x52\x20\x22\x42\x6A\xF6\x72\x6B\x22\x0D\x0A\x54"
                "\x49\x54\x4C\x45"
                "\x20\x22\x44\xE9\x62\x75\x74\x22\x0D\x0A\x46\x49\x4C\x45\x20\x22\x44\xE9\x62\x75"
                "\x74\x2E\x77\x61"
                "\x76\x22\x20\x57\x41\x56\x45\x0D\x0A",
                57),
     "PERFORMER \"Björk\"\r\nTITLE \"Début\"\r\nFILE \"Début.wav\" WAVE\r\n", TextEncoding::Cp1252},
};

class DocumentGuess : public testing::TestWithParam<DocumentCase>
{
};

TEST_P(DocumentGuess, DecodesTheWholeText)
{
    const DocumentCase& c = GetParam();
    const CGuessedText guessed = CTextGuess::DecodeDocument(c.bytes);
    EXPECT_EQ(CTextGuess::Name(guessed.encoding), CTextGuess::Name(c.expected)) << c.name;
    // An exact comparison: a leftover byte order mark or a CRLF turned into LF would fail it.
    EXPECT_EQ(guessed.text, QString::fromUtf8(c.text)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, DocumentGuess, testing::ValuesIn(kDocuments));

TEST(DocumentGuess, BytesThatFitNoEncodingStillDecode)
{
    // 0x80 and 0xFF start no character of GB18030, Big5 or Shift-JIS; 0x81 is not in cp1252.
    const QByteArray junk("\x80\xFF\x81 A", 5);
    // Which encoding is picked is left unchecked; what counts is that text comes back at all.
    const CGuessedText guessed = CTextGuess::DecodeDocument(junk);
    // The space after 0x81 is too low to be a second byte in GB18030, Big5 or Shift-JIS, so it
    // must survive along with the A and not be swallowed by the broken character before it.
    EXPECT_TRUE(guessed.text.endsWith(QStringLiteral(" A")));
    EXPECT_TRUE(guessed.text.contains(QChar::ReplacementCharacter));
}

TEST(TextGuessNames, RoundTripEveryEncoding)
{
    for (TextEncoding e :
         {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Gb18030,
          TextEncoding::Big5, TextEncoding::ShiftJis, TextEncoding::Cp1252}) {
        // Set afresh on each pass. For the encodings other than Utf8, a FromName that returned
        // true without writing its result would fail the comparison.
        TextEncoding back = TextEncoding::Utf8;
        // Lower case goes in, so names have to match without regard to case. ASSERT ends the test
        // before a failed lookup is compared.
        ASSERT_TRUE(CTextGuess::FromName(CTextGuess::Name(e).toLower(), &back));
        EXPECT_EQ(back, e);
    }
    // Differs from the starting value above, so an unknown name that reset the result to Utf8
    // would be noticed. On failure FromName must leave the caller's value alone.
    TextEncoding untouched = TextEncoding::Big5;
    EXPECT_FALSE(CTextGuess::FromName(QStringLiteral("EBCDIC"), &untouched));
    EXPECT_EQ(untouched, TextEncoding::Big5);
}
} // namespace
