/*
 * Checks that a file name's raw bytes survive being held as a QString. Valid UTF-8 decodes to its
 * text, and each byte that is not part of any becomes a lone low surrogate, 0xDC00 plus the byte,
 * which Encode turns back. A table and an exhaustive run over byte pairs test that round trip; the
 * other tests cover display, URLs and file system calls on such names.
 */
#include "base/FileName.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// UTF-16 units as written, lone surrogates included.
QString Units(std::u16string_view units)
{
    // The constructor copies the units without checking them, which is what keeps a lone surrogate
    // intact.
    return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
}

struct BytesCase
{
    const char* what;
    QByteArray bytes;
    QString held; // empty: not checked beyond the round trip
};

class NameBytes : public ::testing::TestWithParam<BytesCase>
{
};

TEST_P(NameBytes, DecodeThenEncodeGivesTheSameBytes)
{
    const BytesCase& c = GetParam();
    const QString held = FileName::Decode(c.bytes);
    EXPECT_EQ(FileName::Encode(held), c.bytes) << c.what;
    if (!c.held.isEmpty()) {
        EXPECT_EQ(held, c.held) << c.what;
    }
}

// What the playlist file relies on to keep such a name as its bytes, unconverted.
TEST_P(NameBytes, IsWellFormedExactlyWhenNoByteIsEscapedAndThenTheTextsUtf8IsTheBytes)
{
    const BytesCase& c = GetParam();
    const QString held = FileName::Decode(c.bytes);
    // An escaped byte is an unpaired surrogate, so one escape anywhere makes the held string
    // invalid UTF-16.
    EXPECT_EQ(FileName::IsWellFormed(c.bytes), held.isValidUtf16()) << c.what;
    if (FileName::IsWellFormed(c.bytes)) {
        EXPECT_EQ(held.toUtf8(), c.bytes) << c.what;
    }
}

const QString kEscapedGbk = Units(u"\xDCC7\x0EE8\xDCB4\xDCC9.mp3");

// The row for escape bytes in UTF-8 guards the round trip: ED B3 BF would decode to U+DCFF, the
// escape of the single byte FF, and encode back as that one byte. The byte-order mark literals are
// split before "a" because a hex escape takes in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Bytes, NameBytes,
    ::testing::Values(
        BytesCase{"ASCII", "/music/a.mp3", QStringLiteral("/music/a.mp3")},
        BytesCase{"UTF-8", "/\xE9\x9D\x92\xE8\x8A\xB1\xE7\x93\xB7.mp3",
                  QStringLiteral("/青花瓷.mp3")},
        BytesCase{"four-byte UTF-8", "\xF0\x9F\x8E\xB5", QString::fromUtf8("\xF0\x9F\x8E\xB5")},
        // C7 starts nothing; E0 BB A8 happens to be UTF-8 (U+0EE8); B4 and C9 are not.
        BytesCase{"GBK 青花瓷.mp3", "\xC7\xE0\xBB\xA8\xB4\xC9.mp3", kEscapedGbk},
        BytesCase{"stray 0xFF", "a\xFF.wav", Units(u"a\xDCFF.wav")},
        BytesCase{"leading byte-order marks",
                  "\xEF\xBB\xBF\xEF\xBB\xBF"
                  "a",
                  Units(u"\xFEFF\xFEFF"
                        "a")},
        BytesCase{"overlong slash", "\xC0\xAF", Units(u"\xDCC0\xDCAF")},
        BytesCase{"UTF-8 of a surrogate", "\xED\xA0\x80", Units(u"\xDCED\xDCA0\xDC80")},
        BytesCase{"past U+10FFFF", "\xF4\x90\x80\x80", Units(u"\xDCF4\xDC90\xDC80\xDC80")},
        BytesCase{"cut at the end", "ab\xE9\x9D", Units(u"ab\xDCE9\xDC9D")},
        BytesCase{"escape bytes spelled out in UTF-8", "\xED\xB3\xBF", QString()},
        BytesCase{"noncharacters", "\xEF\xBF\xBE\xEF\xBF\xBF", Units(u"\xFFFE\xFFFF")},
        BytesCase{"empty", "", QString()}));

TEST(FileName, EveryByteValueAloneAndInPairsSurvives)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char pair[] = {char(a), char(b)};
            // The explicit size keeps zero bytes in the pair. Order matters: C3 A9 is one
            // character, while A9 C3 is two escaped bytes.
            const QByteArray bytes(pair, 2);
            ASSERT_EQ(FileName::Encode(FileName::Decode(bytes)), bytes) << a << " " << b;
            ASSERT_EQ(FileName::IsWellFormed(bytes), FileName::Decode(bytes).isValidUtf16())
                << a << " " << b;
        }
    }
}

TEST(FileName, HeldNamesThatCameFromNoBytesStillEncodeApart)
{
    // A UTF-16 playlist record can hold any unit; no two such names may become one file name.
    const QString lone = Units(u"\xD800");
    // U+DC10 would be the escape of byte 10, but that byte is ASCII and decodes as itself, so no
    // bytes give this unit. Replacing invalid units with U+FFFD would make all three names here
    // encode alike.
    const QString other = Units(u"\xDC10");
    EXPECT_NE(FileName::Encode(lone), FileName::Encode(other));
    EXPECT_NE(FileName::Encode(lone), FileName::Encode(Units(u"\xFFFD")));
}

TEST(FileName, DisplayDecodesOnlyTheComponentsThatAreNotUtf8AsGb18030)
{
    const QString held =
        FileName::Decode("/home/用户/\xD6\xDC\xBD\xDC\xC2\xD7/\xC7\xE0\xBB\xA8\xB4\xC9.mp3");
    // Each component is judged by itself: the UTF-8 one stays as it is, and the two with escapes
    // are read as GB18030. Below, FF is not valid GB18030 either and shows as U+FFFD.
    EXPECT_EQ(FileName::Display(held), QStringLiteral("/home/用户/周杰伦/青花瓷.mp3"));
    EXPECT_EQ(FileName::Display(FileName::Decode("/m/a\xFF.wav")),
              QStringLiteral("/m/a\uFFFD.wav"));
    // The second half of U+100CE0 is DCE0, which is also the escape of the byte E0.
    for (const char* utf8 : {"/音乐/晴天.mp3", "/\xF4\x80\xB3\xA0.mp3", "\xF0\x9F\x8E\xB5"}) {
        const QString name = FileName::Decode(utf8);
        EXPECT_EQ(name, QString::fromUtf8(utf8));
        EXPECT_EQ(FileName::Display(name), name);
    }
}

TEST(FileName, UrlsPercentEncodeTheRawBytes)
{
    const QString held = FileName::Decode("/m/\xC7\xE0 \xFF%.mp3");
    const QUrl url = FileName::ToUrl(held);
    // The escapes go back to their bytes before percent-encoding, so U+DCC7 appears as %C7; a
    // literal percent sign becomes %25 and cannot be mistaken for an escape.
    EXPECT_EQ(url.toEncoded(), QByteArray("file:///m/%C7%E0%20%FF%25.mp3"));
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), QStringLiteral("file:///m/%C7%E0%20%FF%25.mp3"));
    EXPECT_EQ(FileName::FromUrl(url), held);
    // Through text, as D-Bus and the clipboard carry it.
    EXPECT_EQ(FileName::FromUrl(QUrl(url.toString(QUrl::FullyEncoded))), held);

    EXPECT_EQ(FileName::ToUrl(QStringLiteral("/音乐/晴天.mp3")),
              QUrl::fromLocalFile(QStringLiteral("/音乐/晴天.mp3")));
    EXPECT_EQ(FileName::FromUrl(QUrl(QStringLiteral("file:///音乐/晴天.mp3"))),
              QStringLiteral("/音乐/晴天.mp3"));
    EXPECT_EQ(FileName::FromUrl(QUrl(QStringLiteral("file:///a/%E6%99%B4.mp3"))),
              QStringLiteral("/a/晴.mp3"));
    // A URL that is not a local file, or has no path, gives an empty name.
    EXPECT_EQ(FileName::FromUrl(QUrl(QStringLiteral("https://example.com/a.mp3"))), QString());
    EXPECT_EQ(FileName::FromUrl(QUrl(QStringLiteral("file:"))), QString());
}

TEST(FileName, FileSystemQuestionsUseTheNamesOwnBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = FileName::Encode(dir.path());
    const QByteArray file = root + "/\xC7\xE0\xBB\xA8\xB4\xC9.mp3";
    const QByteArray folder = root + "/\xD6\xDC\xFF";
    // The files are made with POSIX calls, which take the bytes as they are, so the setup does not
    // depend on the functions under test.
    const int fd = ::open(file.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);

    const QString heldFile = FileName::Decode(file);
    const QString heldFolder = FileName::Decode(folder);
    EXPECT_TRUE(FileName::Exists(heldFile));
    EXPECT_FALSE(FileName::IsFolder(heldFile));
    EXPECT_TRUE(FileName::IsFolder(heldFolder));
    // The name Qt would make of the same bytes names nothing.
    EXPECT_FALSE(FileName::Exists(QFile::decodeName(file)));

    // Remove refuses a folder, even an empty one, and reports failure for a file that is already
    // gone.
    EXPECT_FALSE(FileName::Remove(heldFolder));
    EXPECT_TRUE(FileName::Remove(heldFile));
    EXPECT_FALSE(FileName::Exists(heldFile));
    EXPECT_FALSE(FileName::Remove(heldFile));
    // Qt could not remove the folder with the temporary one.
    ::rmdir(folder.constData());
}

} // namespace
