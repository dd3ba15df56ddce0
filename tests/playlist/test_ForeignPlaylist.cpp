/*
 * Checks reading and writing of playlists in the M3U and PLS formats. The parsers are tested on
 * text alone, with "/l" standing for the folder that holds the list, while the fixture tests go
 * through real files, where the encoding of the bytes and the choice of format by suffix come in
 * as well.
 */
#include "base/FileName.h"
#include "playlist/CForeignPlaylist.h"
#include "playlist/CM3uList.h"
#include "playlist/CPlsList.h"
#include "support/TempDirTest.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace
{
// One table row: a label shown when the row fails, the list's text in UTF-8, and the paths
// expected from it.
struct ParseCase
{
    const char* name;
    const char* text;
    QStringList paths;
};

// GoogleTest does not let TEST and TEST_F share a suite name, so the suffix test below, which
// needs no folder, uses another.
class ForeignPlaylist : public TempDirTest
{
};

TEST(M3uList, EntriesAreResolvedAgainstTheListsFolder)
{
    // Relative entries are joined to "/l" and tidied, so "../c.ogg" becomes "/c.ogg". Streams and
    // drive-letter paths are dropped without ending the list.
    const ParseCase cases[] = {
        {"comments and blank lines",
         "#EXTM3U\n#EXTINF:123,王菲 - 红豆\n\n/m/红豆.mp3\n",
         {"/m/红豆.mp3"}},
        {"relative", "a.mp3\nsub/b.flac\n../c.ogg\n", {"/l/a.mp3", "/l/sub/b.flac", "/c.ogg"}},
        {"windows separators and line ends",
         "专辑\\01.mp3\r\n.\\02.mp3\r\n",
         {"/l/专辑/01.mp3", "/l/02.mp3"}},
        {"file url", "file:///m/a%20b.mp3\n", {"/m/a b.mp3"}},
        {"no local file", "http://radio/stream\nC:\\Music\\a.mp3\n", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CM3uList::Parse(QString::fromUtf8(c.text), QStringLiteral("/l")), c.paths);
    }
}

// The number decides, not the line: File2 stands first but comes second. Keys match in any case,
// FileX has no number and is dropped, and File10 is taken although 1 to 9 are absent.
TEST(PlsList, FileKeysAreTakenInTheOrderOfTheirNumbers)
{
    const ParseCase cases[] = {
        {"numbered out of order",
         "[playlist]\nFile2=b.mp3\nTitle2=B\nfile1=/m/a.mp3\nNumberOfEntries=2\nVersion=2\n",
         {"/m/a.mp3", "/l/b.mp3"}},
        {"other keys and bad numbers",
         "[playlist]\nFileX=x.mp3\nLength1=3\nFile10=j.mp3\n",
         {"/l/j.mp3"}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CPlsList::Parse(QString::fromUtf8(c.text), QStringLiteral("/l")), c.paths);
    }
}

TEST_F(ForeignPlaylist, GbkM3uFromWindowsIsReadAsItsChineseNames)
{
    // GB18030 contains GBK, and these bytes are not valid UTF-8.
    QStringEncoder gbk("GB18030");
    const QByteArray bytes = gbk.encode(QStringLiteral("#EXTM3U\r\n王菲\\红豆.mp3\r\n"));
    const QString list = Write(QStringLiteral("老歌.m3u"), bytes);
    EXPECT_EQ(CForeignPlaylist::Read(list), QStringList{Dir() + QStringLiteral("/王菲/红豆.mp3")});
}

TEST_F(ForeignPlaylist, WrittenListsReadBackAsTheSamePathsInEitherFormat)
{
    // One name whose bytes are not UTF-8: it must come back as the same bytes.
    const QStringList paths{QStringLiteral("/m/红豆.mp3"), FileName::Decode("/m/\xba\xec.mp3"),
                            QStringLiteral("/m/a b.flac")};
    for (const char* name : {"out.m3u8", "out.M3U", "out.pls"}) {
        SCOPED_TRACE(name);
        const QString file = QDir(Dir()).filePath(QString::fromLatin1(name));
        ASSERT_TRUE(CForeignPlaylist::Write(file, paths));
        EXPECT_EQ(CForeignPlaylist::Read(file), paths);
    }
    // Reading back alone would not show which format was written.
    EXPECT_TRUE(Contents(QDir(Dir()).filePath(QStringLiteral("out.pls")))
                    .startsWith("[playlist]\nFile1=/m/"));
}

TEST(ForeignPlaylistKind, SuffixesInAnyCaseNameAList)
{
    for (const char* name : {"a.m3u", "a.M3U8", "b.Pls"})
        EXPECT_TRUE(CForeignPlaylist::IsPlaylistFile(QString::fromLatin1(name))) << name;
    // Only the last suffix counts, and a bare "m3u" has none.
    for (const char* name : {"a.mp3", "a.m3u.txt", "m3u"})
        EXPECT_FALSE(CForeignPlaylist::IsPlaylistFile(QString::fromLatin1(name))) << name;
}
} // namespace
