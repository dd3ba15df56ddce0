// The lyrics in a song's tags, written by mutagen into real files made by ffmpeg.
#include "tag/CTagLyrics.h"

#include "support/MutagenTags.h"
#include "support/TempDirTest.h"
#include "support/TestMedia.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <ostream>

// Stays at global scope, outside the anonymous namespace below: googletest finds PrintTo by
// argument-dependent lookup, which searches the namespace that encloses CTagLyrics. Without it a
// failed comparison could show raw bytes instead of time and text.
void PrintTo(const CTagLyrics::Line& line, std::ostream* os)
{
    *os << line.timeMs << " " << line.text.toStdString();
}

namespace
{
using Line = CTagLyrics::Line;

class TagLyricsTest : public TempDirTest
{
protected:
    // A copy of a tone of the given kind, tagged by mutagen with arguments after the path.
    QString Song(const QString& suffix, const QString& kind, const QStringList& arguments)
    {
        const QString tone = TestMedia::Tone(suffix, 1.0);
        const QString path = QDir(Dir()).filePath(QStringLiteral("song.") + suffix);
        // QFile::copy does not overwrite, so a second call with the same suffix fails while the
        // first song is still there. EXPECT is used because ASSERT returns without a value, which
        // does not compile in a function returning QString.
        EXPECT_TRUE(QFile::copy(tone, path));
        // The copy is tagged, not the tone, so the tone stays as it was for tests that read it
        // directly.
        EXPECT_TRUE(MutagenTags::Write(QStringList{kind, path} + arguments));
        return path;
    }
};

// The time stamps are part of the text: the tests expect this string back whole in texts, not
// split into synced lines.
const QString kLrc = QStringLiteral("[00:01.00]天青色等烟雨\n[00:03.50]而我在等你");

TEST_F(TagLyricsTest, Id3v2UnsyncedLyricsFrame)
{
    const CTagLyrics::Lyrics lyrics = CTagLyrics::Read(Song("mp3", "uslt", {kLrc}));
    EXPECT_EQ(lyrics.texts, QStringList{kLrc});
    EXPECT_TRUE(lyrics.synced.isEmpty());
}

TEST_F(TagLyricsTest, Id3v2UnsyncedLyricsFrameWithADescription)
{
    const CTagLyrics::Lyrics lyrics =
        CTagLyrics::Read(Song("mp3", "uslt", {QStringLiteral("歌词"), QStringLiteral("歌词本")}));
    // The second argument, the description, must not show up as a text of its own or be joined to
    // the lyrics.
    EXPECT_EQ(lyrics.texts, QStringList{QStringLiteral("歌词")});
}

struct Latin1Case
{
    const char* name;
    const char* codec;
    // Written with codec and expected back unchanged. Read is given only the path, so it has to
    // work out the encoding from the file.
    QString text;
};

void PrintTo(const Latin1Case& c, std::ostream* os)
{
    *os << c.name;
}

class TagLyricsLatin1 : public TagLyricsTest, public ::testing::WithParamInterface<Latin1Case>
{
};

TEST_P(TagLyricsLatin1, DeclaredLatin1IsReadInTheEncodingOfItsBytes)
{
    const CTagLyrics::Lyrics lyrics = CTagLyrics::Read(
        Song("mp3", "uslt-latin1", {GetParam().text, QString::fromLatin1(GetParam().codec)}));
    EXPECT_EQ(lyrics.texts, QStringList{GetParam().text});
}

// The last argument makes each case's name the test name. googletest accepts only letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TagLyricsLatin1,
    ::testing::Values(
        Latin1Case{"Gbk", "gbk", kLrc},
        Latin1Case{"Big5", "big5", QStringLiteral("[00:01.00]什麼是幸福\n[00:05.00]我們的愛")},
        Latin1Case{"ShiftJis", "shift_jis",
                   QStringLiteral("[00:01.00]さくら さくら\n[00:04.00]今、咲き誇る")},
        Latin1Case{"Western", "cp1252", QStringLiteral("[00:01.00]Café del Mar\n[00:02.00]Björk")}),
    [](const ::testing::TestParamInfo<Latin1Case>& testInfo) { return testInfo.param.name; });

TEST_F(TagLyricsTest, SyncedLyricsFrameDeclaredLatin1HoldingGbk)
{
    // After the codec come time and text in turn, with times in milliseconds: 1000 comes back as
    // timeMs 1000.
    const CTagLyrics::Lyrics lyrics = CTagLyrics::Read(Song(
        "mp3", "sylt-latin1",
        {"gbk", "1000", QStringLiteral("天青色等烟雨"), "3500", QStringLiteral("而我在等你")}));
    EXPECT_EQ(lyrics.synced, (QList<Line>{{1000, QStringLiteral("天青色等烟雨")},
                                          {3500, QStringLiteral("而我在等你")}}));
}

TEST_F(TagLyricsTest, SyncedLyricsFrameInMilliseconds)
{
    const CTagLyrics::Lyrics lyrics = CTagLyrics::Read(Song(
        "mp3", "sylt", {"ms", "1000", QStringLiteral("天青色"), "3500", QStringLiteral("等烟雨")}));
    EXPECT_EQ(lyrics.synced,
              (QList<Line>{{1000, QStringLiteral("天青色")}, {3500, QStringLiteral("等烟雨")}}));
}

TEST_F(TagLyricsTest, SyncedLyricsFrameInMpegFramesAtTheStreamsRate)
{
    // MPEG-1 layer III at 44.1 kHz: 1152 samples a frame.
    const CTagLyrics::Lyrics lyrics = CTagLyrics::Read(
        Song("mp3", "sylt", {"frames", "0", QStringLiteral("起"), "100", QStringLiteral("承")}));
    // Integer arithmetic that multiplies before dividing: 115200000 / 44100 gives 2612 ms.
    // Dividing first would round a frame down to 26 ms and give 2600.
    EXPECT_EQ(lyrics.synced, (QList<Line>{{0, QStringLiteral("起")},
                                          {100 * 1152 * 1000 / 44100, QStringLiteral("承")}}));
}

struct CommentCase
{
    const char* name;
    const char* suffix;
    const char* kind;
    // What is needed here depends on kind: vorbis takes a field name and then the text, mp4 the
    // text alone.
    QStringList arguments;
};

void PrintTo(const CommentCase& c, std::ostream* os)
{
    *os << c.name;
}

class TagLyricsComment : public TagLyricsTest, public ::testing::WithParamInterface<CommentCase>
{
};

TEST_P(TagLyricsComment, TextIsRead)
{
    const CTagLyrics::Lyrics lyrics =
        CTagLyrics::Read(Song(GetParam().suffix, GetParam().kind, GetParam().arguments));
    EXPECT_EQ(lyrics.texts, QStringList{kLrc});
}

INSTANTIATE_TEST_SUITE_P(
    Containers, TagLyricsComment,
    ::testing::Values(CommentCase{"FlacLyrics", "flac", "vorbis", {"LYRICS", kLrc}},
                      CommentCase{"FlacUnsyncedLyrics", "flac", "vorbis", {"UNSYNCEDLYRICS", kLrc}},
                      CommentCase{"OggLyrics", "ogg", "vorbis", {"LYRICS", kLrc}},
                      CommentCase{"Mp4LyricsAtom", "m4a", "mp4", {kLrc}}),
    [](const ::testing::TestParamInfo<CommentCase>& testInfo) { return testInfo.param.name; });

TEST_F(TagLyricsTest, NoLyricsNoFileAndNoRegularFile)
{
    EXPECT_TRUE(CTagLyrics::Read(TestMedia::Tone("mp3", 1.0)).IsEmpty());
    EXPECT_TRUE(CTagLyrics::Read(QDir(Dir()).filePath("missing.mp3")).IsEmpty());
    // The directory itself: a path that exists but is no regular file gives an empty result, just
    // as a missing one does.
    EXPECT_TRUE(CTagLyrics::Read(Dir()).IsEmpty());
}
} // namespace
