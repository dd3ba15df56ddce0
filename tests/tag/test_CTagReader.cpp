#include "tag/CTagReader.h"

#include "base/CGb18030Codec.h"
#include "support/TestMedia.h"
#include "tag/Latin1Handlers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

namespace
{

struct TagCase
{
    const char* tagCase;
    const char* suffix;
    CTagInfo expected; // lengthMs left 0: checked apart
};

void PrintTo(const TagCase& tagCase, std::ostream* out)
{
    *out << tagCase.tagCase << "." << tagCase.suffix;
}

class TagReaderTest : public ::testing::TestWithParam<TagCase>
{
};

const TagCase kCases[] = {
    // GBK that the tag declares Latin-1, in ID3v2.3, ID3v2.4 and ID3v1, long and short names.
    {"gbk_v23", "mp3", {"爱你一万年", "刘德华", "真我的风采", 3}},
    {"gbk_short", "mp3", {"红豆", "王菲", "唱游", 2}},
    {"gbk_v24", "mp3", {"后来", "刘若英", "我等你", 3}},
    {"gbk_v1", "mp3", {"七里香", "周杰伦", "七里香", 5}},
    // A UTF-16 frame is taken as it says, beside GBK titles of the same tag.
    {"utf16_album_artist", "mp3", {"忘情水", "Ærosmith 刘德华", "天若有情", 0}},
    // Genuine Western Latin-1 comes through unchanged.
    {"western", "mp3", {"El león bailarín", "Björk", "Café del Mar", 3}},
    {"western_v1", "mp3", {"Café del Mar", "Björk", "Homogenic", 1}},
    {"big5", "mp3", {"什麼是幸福", "張學友", "吻別", 3}},
    {"big5_short", "mp3", {"吻別", "張學友", "真情", 3}},
    {"sjis", "mp3", {"さくら", "森山直太朗", "夏の終わり", 3}},
    {"utf8_v24", "mp3", {"Jóga", "Björk", "", 0}},
    // Each tag is read on its own: the ID3v2 title, the rest from the GBK ID3v1 record.
    {"v2_and_v1", "mp3", {"Intro", "陈奕迅", "十年", 4}},
    {"vorbis", "flac", {"爱你一万年", "刘德华", "Café del Mar", 7}},
    {"vorbis", "ogg", {"爱你一万年", "刘德华", "Café del Mar", 7}},
    {"mp4", "m4a", {"什麼是幸福", "張學友", "吻別", 2}},
    {"asf", "wma", {"红豆", "王菲", "唱游", 4}},
    {"apev2", "wv", {"さくら", "森山直太朗", "夏の終わり", 6}},
};

} // namespace

TEST_P(TagReaderTest, ReadsTheTextsInTheirOwnEncoding)
{
    const TagCase& tagCase = GetParam();
    const QString path =
        TestMedia::Tagged(QString::fromUtf8(tagCase.tagCase), QString::fromUtf8(tagCase.suffix));
    ASSERT_FALSE(path.isEmpty());
    CTagInfo read = CTagReader::Read(path);
    // A one-second tone, give or take an encoder's frame.
    EXPECT_NEAR(read.lengthMs, 1000, 80);
    read.lengthMs = 0;
    EXPECT_EQ(read.title, tagCase.expected.title);
    EXPECT_EQ(read.artist, tagCase.expected.artist);
    EXPECT_EQ(read.album, tagCase.expected.album);
    EXPECT_EQ(read.track, tagCase.expected.track);
}

INSTANTIATE_TEST_SUITE_P(Cases, TagReaderTest, ::testing::ValuesIn(kCases));

TEST(TagReader, AFileWithoutTagsOrThatIsNoSongGivesNothing)
{
    EXPECT_EQ(CTagReader::Read(TestMedia::Tone(QStringLiteral("mp3"), 1.0)).title, QString());
    EXPECT_EQ(CTagReader::Read(QStringLiteral("/nonexistent/歌.mp3")), CTagInfo());
    // The name up to a zero byte is a tagged file; the whole name is none.
    const QString tagged = TestMedia::Tagged(QStringLiteral("gbk_v23"), QStringLiteral("mp3"));
    EXPECT_EQ(CTagReader::Read(tagged + QChar(0) + QStringLiteral("3")), CTagInfo());
}

TEST(TagInfo, ShowsSingerAndTitleOrNothingWithoutATitle)
{
    EXPECT_EQ((CTagInfo{"红豆", "王菲", "", 0, 0}).ShownTitle(), QStringLiteral("王菲 - 红豆"));
    EXPECT_EQ((CTagInfo{"红豆", "", "", 0, 0}).ShownTitle(), QStringLiteral("红豆"));
    EXPECT_EQ((CTagInfo{"", "王菲", "", 0, 0}).ShownTitle(), QString());
}

// What TagLib writes into an ID3v1 tag goes through our renderer: Chinese text as GB18030,
// cut whole characters to its field, and read back the same.
TEST(TagReader, ChineseWrittenToID3v1IsGb18030AndReadsBack)
{
    Latin1Handlers::Install();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v1.mp3"));
    ASSERT_TRUE(QFile::copy(TestMedia::Tone(QStringLiteral("mp3"), 1.0), path));
    const QString longTitle = QString(14, QChar(u'爱')) + QStringLiteral("你好"); // 32 bytes
    {
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        TagLib::ID3v1::Tag* tag = file.ID3v1Tag(true);
        tag->setTitle(TagLib::String("七里香", TagLib::String::UTF8));
        tag->setArtist(TagLib::String("Björk", TagLib::String::UTF8));
        tag->setAlbum(TagLib::String(longTitle.toUtf8().constData(), TagLib::String::UTF8));
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripOthers));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray record = file.readAll().right(128);
    ASSERT_TRUE(record.startsWith("TAG"));
    CGb18030Codec codec;
    EXPECT_EQ(record.mid(3, 30), codec.Encode(QStringLiteral("七里香")).leftJustified(30, '\0'));
    EXPECT_EQ(record.mid(33, 30), QByteArray("Bj\xF6rk").leftJustified(30, '\0'));
    // Fifteen characters would be 30 bytes; the sixteenth does not fit and is left out whole.
    EXPECT_EQ(record.mid(63, 30), codec.Encode(longTitle.left(15)));

    const CTagInfo read = CTagReader::Read(path);
    EXPECT_EQ(read.title, QStringLiteral("七里香"));
    EXPECT_EQ(read.album, longTitle.left(15));
}
