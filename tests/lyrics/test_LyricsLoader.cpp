// Where a song's lyrics are found and which files are refused.
#include "base/FileName.h"
#include "lyrics/CLrcFinder.h"
#include "lyrics/CLyricsLoader.h"
#include "playlist/CTrackEntry.h"
#include "support/TempDirTest.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QByteArray kLyrics = QByteArrayLiteral("[00:01.00]天青色等烟雨\n");

class LyricsLoaderTest : public TempDirTest
{
protected:
    // Makes the folders on the way.
    QString Put(const QString& relative, const QByteArray& bytes = kLyrics)
    {
        QDir(Dir()).mkpath(QFileInfo(relative).path());
        return Write(relative, bytes);
    }

    QString Song(const QString& relative) { return Put(relative, QByteArrayLiteral("ID3")); }

    QString Own() const { return QDir(Dir()).filePath(QStringLiteral("own")); }
};

struct FindCase
{
    const char* name;
    std::vector<const char*> files;
    const char* expected; // empty: nothing found
};

void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.name;
}

class LrcFinderTable : public LyricsLoaderTest, public ::testing::WithParamInterface<FindCase>
{
};

TEST_P(LrcFinderTable, FindsTheRightFile)
{
    const QString song = Song(QStringLiteral("music/青花瓷.mp3"));
    for (const char* file : GetParam().files)
        Put(QString::fromUtf8(file));
    const QString found = CLrcFinder(Own()).Find(song);
    const QString expected = QString::fromUtf8(GetParam().expected);
    EXPECT_EQ(found, expected.isEmpty() ? QString() : QDir(Dir()).filePath(expected));
}

const FindCase kFinds[] = {
    {"beside the song", {"music/青花瓷.lrc"}, "music/青花瓷.lrc"},
    {"upper-case suffix", {"music/青花瓷.LRC"}, "music/青花瓷.LRC"},
    {"mixed-case suffix", {"music/青花瓷.Lrc"}, "music/青花瓷.Lrc"},
    {"lower case before upper case", {"music/青花瓷.LRC", "music/青花瓷.lrc"}, "music/青花瓷.lrc"},
    {"in Lyrics/", {"music/Lyrics/青花瓷.lrc"}, "music/Lyrics/青花瓷.lrc"},
    {"in lyrics/", {"music/lyrics/青花瓷.lRc"}, "music/lyrics/青花瓷.lRc"},
    {"Lyrics/ before lyrics/",
     {"music/lyrics/青花瓷.lrc", "music/Lyrics/青花瓷.lrc"},
     "music/Lyrics/青花瓷.lrc"},
    {"beside the song before its folders",
     {"music/Lyrics/青花瓷.lrc", "music/青花瓷.LRC"},
     "music/青花瓷.LRC"},
    {"the player's own folder last", {"own/青花瓷.lrc"}, "own/青花瓷.lrc"},
    {"the song's folders before the player's",
     {"own/青花瓷.lrc", "music/lyrics/青花瓷.lrc"},
     "music/lyrics/青花瓷.lrc"},
    {"the base name must match exactly",
     {"music/青花.lrc", "music/青花瓷2.lrc", "music/青花瓷.mp3.lrc"},
     ""},
    {"another suffix is not lyrics", {"music/青花瓷.txt", "music/青花瓷.lrcx"}, ""},
    {"a folder of that name is not a file", {"music/青花瓷.lrc/x.lrc"}, ""},
    {"nothing anywhere", {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Places, LrcFinderTable, ::testing::ValuesIn(kFinds));

TEST_F(LyricsLoaderTest, KeepsTheLastSuffixOnlyAsTheSongsSuffix)
{
    const QString song = Song(QStringLiteral("a.b.mp3"));
    Put(QStringLiteral("a.b.lrc"));
    EXPECT_EQ(CLrcFinder().Find(song), QDir(Dir()).filePath(QStringLiteral("a.b.lrc")));
    // A song without a suffix has its whole name as base name.
    const QString bare = Song(QStringLiteral("bare"));
    Put(QStringLiteral("bare.lrc"));
    EXPECT_EQ(CLrcFinder().Find(bare), QDir(Dir()).filePath(QStringLiteral("bare.lrc")));
}

TEST_F(LyricsLoaderTest, PortableAndInstalledPlayersKeepLyricsInTheirOwnPlaces)
{
    EXPECT_EQ(CLrcFinder::OwnLyricsDir(false, QStringLiteral("/opt/sonvira")),
              QStringLiteral("/opt/sonvira/Lyrics"));
    qputenv("XDG_DATA_HOME", Dir().toUtf8());
    EXPECT_EQ(CLrcFinder::OwnLyricsDir(true, QStringLiteral("/usr/bin")),
              QDir(Dir()).filePath(QStringLiteral("sonvira/lyrics")));
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(LyricsLoaderTest, LoadsDecodesAndParses)
{
    const QString song = Song(QStringLiteral("s.wav"));
    Put(QStringLiteral("s.lrc"), QByteArray("\xEF\xBB\xBF") + kLyrics);
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_EQ(result.status, CLyricsLoader::Status::Loaded);
    EXPECT_EQ(result.path, QDir(Dir()).filePath(QStringLiteral("s.lrc")));
    ASSERT_EQ(result.lyrics.arrLines.size(), 1);
    EXPECT_EQ(result.lyrics.arrLines.at(0).text, QStringLiteral("天青色等烟雨"));
    EXPECT_EQ(CLyricsLoader::LoadFor(Song(QStringLiteral("none.wav")), QString()).status,
              CLyricsLoader::Status::None);
}

// A track of an album image: the lyrics named after its title, else those of the image.
TEST_F(LyricsLoaderTest, ATrackFindsLyricsUnderItsTitleOrTheImagesName)
{
    const QString image = Song(QStringLiteral("范特西/专辑.flac"));
    const QString sheet = Put(QStringLiteral("范特西/专辑.cue"),
                              "FILE \"专辑.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"爱在西元前\"\n"
                              "INDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE \"双截棍\"\n"
                              "INDEX 01 03:00:00\n");
    const QString byTitle = Put(QStringLiteral("范特西/双截棍.lrc"));
    const QString byImage = Put(QStringLiteral("范特西/专辑.lrc"));
    EXPECT_EQ(CLyricsLoader::LoadFor(CTrackEntry{image, sheet, 2}.ToEntry(), QString()).path,
              byTitle);
    EXPECT_EQ(CLyricsLoader::LoadFor(CTrackEntry{image, sheet, 1}.ToEntry(), QString()).path,
              byImage);
}

TEST_F(LyricsLoaderTest, TakesOneMebibyteAndRefusesMore)
{
    QByteArray limit = kLyrics;
    limit += QByteArray(CLyricsLoader::kMaxFileBytes - limit.size(), ' ');
    ASSERT_EQ(limit.size(), CLyricsLoader::kMaxFileBytes);
    const CLyricsLoader::Result atLimit =
        CLyricsLoader::LoadFile(Put(QStringLiteral("limit.lrc"), limit));
    EXPECT_EQ(atLimit.status, CLyricsLoader::Status::Loaded);
    const CLyricsLoader::Result over =
        CLyricsLoader::LoadFile(Put(QStringLiteral("over.lrc"), limit + ' '));
    EXPECT_EQ(over.status, CLyricsLoader::Status::Refused);
    EXPECT_TRUE(over.lyrics.IsEmpty());
}

TEST_F(LyricsLoaderTest, RefusesTooManyLinesAndFilesThatAreNotFiles)
{
    const QByteArray lines(10001, '\n');
    EXPECT_EQ(CLyricsLoader::LoadFile(Put(QStringLiteral("lines.lrc"), lines)).status,
              CLyricsLoader::Status::Refused);
    // A FIFO would block a reader for ever.
    const QString fifo = QDir(Dir()).filePath(QStringLiteral("fifo.lrc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(CLyricsLoader::LoadFile(fifo).status, CLyricsLoader::Status::Refused);
    EXPECT_EQ(CLyricsLoader::LoadFile(QDir(Dir()).filePath(QStringLiteral("missing.lrc"))).status,
              CLyricsLoader::Status::Refused);
    // A lyrics file that cannot be read does not stop the search from giving it.
    const QString song = Song(QStringLiteral("locked.wav"));
    const QString locked = Put(QStringLiteral("locked.lrc"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    if (::geteuid() != 0) {
        EXPECT_EQ(result.status, CLyricsLoader::Status::Refused);
    }
    EXPECT_EQ(result.path, locked);
}

TEST_F(LyricsLoaderTest, SongNamedInGbkBytesFindsItsLyrics)
{
    // "青花瓷" in GBK: not UTF-8, as names unpacked from Windows archives are.
    const QByteArray stem("\xC7\xE0\xBB\xA8\xB4\xC9");
    const QByteArray dir = QFile::encodeName(Dir());
    const QByteArray songBytes = dir + '/' + stem + ".mp3";
    const QByteArray lrcBytes = dir + "/Lyrics/" + stem + ".LRC";
    ASSERT_EQ(::mkdir((dir + "/Lyrics").constData(), 0700), 0);
    for (const QByteArray& path : {songBytes, lrcBytes}) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, kLyrics.constData(), kLyrics.size()), kLyrics.size());
        ::close(fd);
    }
    const QString song = FileName::Decode(songBytes);
    ASSERT_EQ(FileName::Encode(song), songBytes);
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_EQ(result.status, CLyricsLoader::Status::Loaded);
    EXPECT_EQ(FileName::Encode(result.path), lrcBytes);
}
} // namespace
