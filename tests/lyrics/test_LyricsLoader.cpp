// Where a song's lyrics are found and which files are refused.
#include "base/FileName.h"
#include "lyrics/CLrcFinder.h"
#include "lyrics/CLyricsLoader.h"
#include "playlist/CTrackEntry.h"
#include "support/MutagenTags.h"
#include "support/TempDirTest.h"
#include "support/TestMedia.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Checks which file or tag the lyrics of a song come from, and which files the loader turns down.
// Each test lays out songs and lyrics in a temporary folder, asks CLrcFinder for a path or
// CLyricsLoader for a whole result, and compares status, path and parsed lines. The finder tests
// come first, then loading by song or album track, then size, line count and unreadable files,
// then text encodings, and last lyrics held in tags. The fixtures build on one another, so the
// file and tag tests share the same helpers for writing songs.
const QByteArray kLyrics = QByteArrayLiteral("[00:01.00]天青色等烟雨\n");

class LyricsLoaderTest : public TempDirTest
{
protected:
    // Makes the folders on the way.
    QString Put(const QString& relative, const QByteArray& bytes = kLyrics)
    {
        // The folder has to exist before the write, and mkpath also succeeds when it is already
        // there, so several files can go into one folder.
        QDir(Dir()).mkpath(QFileInfo(relative).path());
        return Write(relative, bytes);
    }

    // Three bytes are enough here, because these tests look for lyrics by the song's name and need
    // no playable audio.
    QString Song(const QString& relative) { return Put(relative, QByteArrayLiteral("ID3")); }

    // Only gives the path. The folder comes into being when a case puts a file under own/, so in
    // the other cases the finder is handed a folder that does not exist.
    QString Own() const { return QDir(Dir()).filePath(QStringLiteral("own")); }
};

// One row of the search table: the files to create, relative to the temporary folder, and the one
// that must win.
struct FindCase
{
    const char* name;
    std::vector<const char*> files;
    const char* expected; // empty: nothing found
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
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
    // Nothing found has to be compared with an empty string, since joining an empty name to the
    // folder would give the folder's own path.
    EXPECT_EQ(found, expected.isEmpty() ? QString() : QDir(Dir()).filePath(expected));
}

// Where two files compete, the loser is written first, so taking the file created first would
// fail. The pairs that differ only in case need a case-sensitive file system, or they would be one
// file. The row for a folder relies on Put making 青花瓷.lrc as a folder to hold x.lrc.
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

// The names hold spaces and slashes, which test names may not, so the cases are numbered by their
// place in the table and PrintTo tells which one failed.
INSTANTIATE_TEST_SUITE_P(Places, LrcFinderTable, ::testing::ValuesIn(kFinds));

// Only the part after the last dot is replaced: a.b.mp3 leads to a.b.lrc, not a.lrc.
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
    // With false the folder lies beside the program; with true, below, the program's folder plays
    // no part in the result.
    EXPECT_EQ(CLrcFinder::OwnLyricsDir(false, QStringLiteral("/opt/sonvira")),
              QStringLiteral("/opt/sonvira/Lyrics"));
    // Points the user's data folder into the temporary one, so that the expected path does not
    // depend on who runs the test. The variable belongs to the whole process and is unset at the
    // end; EXPECT rather than ASSERT lets a failed check still get there.
    qputenv("XDG_DATA_HOME", Dir().toUtf8());
    EXPECT_EQ(CLrcFinder::OwnLyricsDir(true, QStringLiteral("/usr/bin")),
              QDir(Dir()).filePath(QStringLiteral("sonvira/lyrics")));
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(LyricsLoaderTest, LoadsDecodesAndParses)
{
    const QString song = Song(QStringLiteral("s.wav"));
    // The UTF-8 byte order mark stands before the first time tag. Left in the text, it would keep
    // the line from starting with its bracket.
    Put(QStringLiteral("s.lrc"), QByteArray("\xEF\xBB\xBF") + kLyrics);
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_EQ(result.status, CLyricsLoader::Status::Loaded);
    EXPECT_EQ(result.path, QDir(Dir()).filePath(QStringLiteral("s.lrc")));
    ASSERT_EQ(result.lyrics.arrLines.size(), 1);
    EXPECT_EQ(result.lyrics.arrLines.at(0).text, QStringLiteral("天青色等烟雨"));
    // A song with no lyrics anywhere is None, which is kept apart from Refused, the answer for a
    // file that was found but not taken.
    EXPECT_EQ(CLyricsLoader::LoadFor(Song(QStringLiteral("none.wav")), QString()).status,
              CLyricsLoader::Status::None);
}

// A track of an album image: the lyrics named after its title, else those of the image.
TEST_F(LyricsLoaderTest, ATrackFindsLyricsUnderItsTitleOrTheImagesName)
{
    const QString image = Song(QStringLiteral("范特西/专辑.flac"));
    // The sheet names a .wav while the image is a .flac; the entry carries the image's real path,
    // and the lookup by image name goes by that.
    const QString sheet = Put(QStringLiteral("范特西/专辑.cue"),
                              "FILE \"专辑.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"爱在西元前\"\n"
                              "INDEX 01 00:00:00\nTRACK 02 AUDIO\nTITLE \"双截棍\"\n"
                              "INDEX 01 03:00:00\n");
    const QString byTitle = Put(QStringLiteral("范特西/双截棍.lrc"));
    const QString byImage = Put(QStringLiteral("范特西/专辑.lrc"));
    // Track 2 is titled 双截棍 and has a file of that name, which wins although 专辑.lrc is there too.
    // Track 1, 爱在西元前, has none and falls back to the image's.
    EXPECT_EQ(CLyricsLoader::LoadFor(CTrackEntry{image, sheet, 2}.ToEntry(), QString()).path,
              byTitle);
    EXPECT_EQ(CLyricsLoader::LoadFor(CTrackEntry{image, sheet, 1}.ToEntry(), QString()).path,
              byImage);
}

TEST_F(LyricsLoaderTest, TakesOneMebibyteAndRefusesMore)
{
    QByteArray limit = kLyrics;
    // Fills up with spaces behind the 29 bytes of the lyrics line, so the file has exactly the
    // permitted size and still parses.
    limit += QByteArray(CLyricsLoader::kMaxFileBytes - limit.size(), ' ');
    ASSERT_EQ(limit.size(), CLyricsLoader::kMaxFileBytes);
    const CLyricsLoader::Result atLimit =
        CLyricsLoader::LoadFile(Put(QStringLiteral("limit.lrc"), limit));
    EXPECT_EQ(atLimit.status, CLyricsLoader::Status::Loaded);
    // One byte more is refused as a whole: the lyrics stay empty rather than being cut at the
    // limit.
    const CLyricsLoader::Result over =
        CLyricsLoader::LoadFile(Put(QStringLiteral("over.lrc"), limit + ' '));
    EXPECT_EQ(over.status, CLyricsLoader::Status::Refused);
    EXPECT_TRUE(over.lyrics.IsEmpty());
}

TEST_F(LyricsLoaderTest, RefusesTooManyLinesAndFilesThatAreNotFiles)
{
    // Just 10001 bytes, far below a mebibyte, so it is the number of lines that has to cause the
    // refusal.
    const QByteArray lines(10001, '\n');
    EXPECT_EQ(CLyricsLoader::LoadFile(Put(QStringLiteral("lines.lrc"), lines)).status,
              CLyricsLoader::Status::Refused);
    // A FIFO would block a reader for ever.
    const QString fifo = QDir(Dir()).filePath(QStringLiteral("fifo.lrc"));
    // The owner may read and write it, so the refusal must come from its kind and not from its
    // permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(CLyricsLoader::LoadFile(fifo).status, CLyricsLoader::Status::Refused);
    // Asked for by path, a missing file is Refused; None is what LoadFor gives when its search
    // ends with nothing.
    EXPECT_EQ(CLyricsLoader::LoadFile(QDir(Dir()).filePath(QStringLiteral("missing.lrc"))).status,
              CLyricsLoader::Status::Refused);
    // A lyrics file that cannot be read does not stop the search from giving it.
    const QString song = Song(QStringLiteral("locked.wav"));
    const QString locked = Put(QStringLiteral("locked.lrc"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    // Root reads files whatever their permission bits say, so the status is checked for other
    // users only. The path must be given in both cases.
    if (::geteuid() != 0) {
        EXPECT_EQ(result.status, CLyricsLoader::Status::Refused);
    }
    EXPECT_EQ(result.path, locked);
}

TEST_F(LyricsLoaderTest, SongNamedInGbkBytesFindsItsLyrics)
{
    // "青花瓷" in GBK: not UTF-8, as names unpacked from Windows archives are.
    const QByteArray stem("\xC7\xE0\xBB\xA8\xB4\xC9");
    // The paths are put together as bytes and the files made with POSIX calls, because a name
    // passed through QString and Put would not be sure to keep these bytes.
    const QByteArray dir = QFile::encodeName(Dir());
    const QByteArray songBytes = dir + '/' + stem + ".mp3";
    const QByteArray lrcBytes = dir + "/Lyrics/" + stem + ".LRC";
    // O_CREAT makes a file but not its folder, so Lyrics has to be there before the loop.
    ASSERT_EQ(::mkdir((dir + "/Lyrics").constData(), 0700), 0);
    for (const QByteArray& path : {songBytes, lrcBytes}) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, kLyrics.constData(), kLyrics.size()), kLyrics.size());
        ::close(fd);
    }
    const QString song = FileName::Decode(songBytes);
    // Decoding must lose nothing. If the name did not come back as the same bytes, the search
    // below would be for another file.
    ASSERT_EQ(FileName::Encode(song), songBytes);
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_EQ(result.status, CLyricsLoader::Status::Loaded);
    EXPECT_EQ(FileName::Encode(result.path), lrcBytes);
}

// Lyrics files whose encoding was misread, each with one timed line of its own script.
struct EncodedFileCase
{
    // Also serves as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    QByteArray bytes;
    QString firstLine;
};

void PrintTo(const EncodedFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class LyricsLoaderEncoding : public LyricsLoaderTest,
                             public ::testing::WithParamInterface<EncodedFileCase>
{
};

TEST_P(LyricsLoaderEncoding, EveryTimedLineIsRead)
{
    const QString lrc = Put(QStringLiteral("s.lrc"), GetParam().bytes);
    const CLyricsLoader::Result result = CLyricsLoader::LoadFile(lrc);
    EXPECT_EQ(result.status, CLyricsLoader::Status::Loaded);
    // A wrong guess at the encoding can spoil brackets or digits and lose a line, so the count and
    // the second line's time are checked besides the first text.
    ASSERT_EQ(result.lyrics.arrLines.size(), 2);
    EXPECT_EQ(result.lyrics.arrLines.at(0).text, GetParam().firstLine);
    EXPECT_EQ(result.lyrics.arrLines.at(1).timeMs, 5000);
}

// Gives the text as UTF-16 in the asked byte order with no mark in front, so the loader has to
// work out the order itself.
QByteArray Utf16WithoutMark(const QString& text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        // The explicit length of 1 keeps zero bytes, which a plain C string would end at. '[' is
        // U+005B and becomes 5B 00 in little endian, 00 5B in big endian.
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

const QString kTwoLines = QStringLiteral("[00:01.00]天青色等烟雨\r\n[00:05.00]而我在等你\r\n");

// Some second bytes in the Big5 and Shift-JIS texts have ASCII values, such as 4F after AC, and
// must be read as half of a character, not as a letter.
INSTANTIATE_TEST_SUITE_P(
    Files, LyricsLoaderEncoding,
    ::testing::Values(
        EncodedFileCase{"Utf16LeWithoutAMark", Utf16WithoutMark(kTwoLines, false),
                        QStringLiteral("天青色等烟雨")},
        EncodedFileCase{"Utf16BeWithoutAMark", Utf16WithoutMark(kTwoLines, true),
                        QStringLiteral("天青色等烟雨")},
        EncodedFileCase{"Big5",
                        QByteArray("[00:01.00]\xA4\xB0\xBB\xF2\xAC\x4F\xA9\xAF\xBA\xD6\n"
                                   "[00:05.00]\xA7\xDA\xAD\xCC\xAA\xBA\xB7\x52\n"),
                        QStringLiteral("什麼是幸福")},
        EncodedFileCase{"ShiftJis",
                        QByteArray("[00:01.00]\x82\xB3\x82\xAD\x82\xE7 \x82\xB3\x82\xAD\x82\xE7\n"
                                   "[00:05.00]\x8D\xA1\x81\x41\x8D\xE7\x82\xAB\x8C\xD6\x82\xE9\n"),
                        QStringLiteral("さくら さくら")}),
    [](const ::testing::TestParamInfo<EncodedFileCase>& testInfo) { return testInfo.param.name; });

// Songs whose lyrics are in their tags, written by mutagen.
class LyricsFromTags : public LyricsLoaderTest
{
protected:
    // Copies a generated tone and tags the copy, leaving the source as it was. QFile::copy does
    // not overwrite, so a test can make one song per suffix. Uses EXPECT because ASSERT cannot
    // stand in a function that returns a value.
    QString TaggedSong(const QString& suffix, const QList<QStringList>& tags)
    {
        const QString path = QDir(Dir()).filePath(QStringLiteral("song.") + suffix);
        EXPECT_TRUE(QFile::copy(TestMedia::Tone(suffix, 1.0), path));
        // A tag is the kind of tag followed by its values, and the path goes between them:
        // {"uslt", text} is passed on as {"uslt", path, text}. It therefore needs at least the
        // kind.
        for (const QStringList& tag : tags)
            EXPECT_TRUE(MutagenTags::Write(QStringList{tag.front(), path} + tag.mid(1)));
        return path;
    }

    // Joins time and text, as in "1000 烟雨", so that one comparison covers the number of lines,
    // their order, times and words.
    static QStringList Texts(const CLyrics& lyrics)
    {
        QStringList texts;
        for (const LyricLine& line : lyrics.arrLines)
            texts << QString::number(line.timeMs) + QStringLiteral(" ") + line.text;
        return texts;
    }
};

const QString kPlain = QStringLiteral("天青色等烟雨\n而我在等你");
// Pairs of a time in milliseconds and a text. The words differ from those of the other sources, so
// the result shows which source was used.
const QStringList kSylt{
    "sylt", "ms", "1000", QStringLiteral("炊烟"), "2000", QStringLiteral("袅袅")};

// Time tags inside the plain-text frame make it win over the synced frame that is also there. Its
// lines are written out of order, 2 s before 1 s, and must come back sorted; the path is empty as
// no file was read.
TEST_F(LyricsFromTags, TimedTextInAnUnsyncedFrameIsReadAsLrc)
{
    const QString song = TaggedSong(
        "mp3",
        {{"uslt", QStringLiteral("[ti:青花瓷]\n[00:02.00]而我在等你\n[00:01.00]天青色等烟雨")},
         kSylt});
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_EQ(result.status, CLyricsLoader::Status::Loaded);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_TRUE(result.lyrics.bSynced);
    EXPECT_EQ(result.lyrics.strTitle, QStringLiteral("青花瓷"));
    EXPECT_EQ(Texts(result.lyrics), QStringList({QStringLiteral("1000 天青色等烟雨"),
                                                 QStringLiteral("2000 而我在等你")}));
}

// The same two frames, but the text has no time tags, so the synced one is taken.
TEST_F(LyricsFromTags, SyncedFrameComesBeforeUntimedText)
{
    const QString song = TaggedSong("mp3", {{"uslt", kPlain}, kSylt});
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_EQ(result.status, CLyricsLoader::Status::Loaded);
    EXPECT_TRUE(result.lyrics.bSynced);
    EXPECT_EQ(Texts(result.lyrics),
              QStringList({QStringLiteral("1000 炊烟"), QStringLiteral("2000 袅袅")}));
}

TEST_F(LyricsFromTags, UntimedTextIsShownUnsynced)
{
    const QString song = TaggedSong("flac", {{"vorbis", "UNSYNCEDLYRICS", kPlain}});
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_EQ(result.status, CLyricsLoader::Status::Loaded);
    EXPECT_FALSE(result.lyrics.bSynced);
    // Lines without a time all get 0 and keep the order of the text, so bSynced is what tells them
    // from lines really due at 0.
    EXPECT_EQ(Texts(result.lyrics),
              QStringList({QStringLiteral("0 天青色等烟雨"), QStringLiteral("0 而我在等你")}));
}

TEST_F(LyricsFromTags, TimedVorbisComment)
{
    const QString song =
        TaggedSong("flac", {{"vorbis", "LYRICS", QStringLiteral("[offset: 500]\n[00:01.50]烟雨")}});
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_TRUE(result.lyrics.bSynced);
    // A positive offset brings lines forward: 1500 ms less 500 gives 1000. The blank after
    // "offset:" must not stop the number from being read.
    EXPECT_EQ(Texts(result.lyrics), QStringList({QStringLiteral("1000 烟雨")}));
}

// The tag would be usable by itself, so the path and the text both show that the file was
// preferred.
TEST_F(LyricsFromTags, ALyricsFileBesideTheSongComesFirst)
{
    const QString song = TaggedSong("mp3", {kSylt});
    Put(QStringLiteral("song.lrc"), kLyrics);
    const CLyricsLoader::Result result = CLyricsLoader::LoadFor(song, QString());
    EXPECT_EQ(result.path, QDir(Dir()).filePath(QStringLiteral("song.lrc")));
    EXPECT_EQ(Texts(result.lyrics), QStringList({QStringLiteral("1000 天青色等烟雨")}));
}
} // namespace
