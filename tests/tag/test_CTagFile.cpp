/*
 * Tests reading and saving an ID3v1 tag in the last 128 bytes of files on disk. Each case writes a
 * small file, calls Read or Save, and checks the returned cause together with the bytes left
 * behind. Failures matter as much as successes here: a save that is refused or breaks off must
 * leave the file as it was. Expected tags come from CId3v1Codec, so these tests are about
 * placement and file handling, not encoding.
 */
#include "tag/CTagFile.h"

#include "support/ReadOnlyScope.h"
#include "support/TempDirTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using Cause = CFileError::Cause;
using Fields = CId3v1Codec::Fields;

namespace
{
// Longer than a tag, so there is always a full 128 bytes to look at, and made of one repeated
// byte, so it can never be taken for "TAG".
const QByteArray kAudio = QByteArray(300, '\x55');

QByteArray TagOf(const Fields& fields, quint8 genre)
{
    CId3v1Codec codec;
    return codec.Build(fields, genre);
}

class TagFileTest : public TempDirTest
{
protected:
    CTagFile tagFile;
};
} // namespace

TEST_F(TagFileTest, ReadsTheTagAtTheEnd)
{
    const Fields fields{QStringLiteral("七里香"), QStringLiteral("周杰伦"), "", "2004", "x"};
    const QString path = Write(QStringLiteral("歌.mp3"), kAudio + TagOf(fields, 3));
    const CTagFile::ReadResult result = tagFile.Read(path);
    EXPECT_EQ(result.error, Cause::None);
    EXPECT_TRUE(result.hasTag);
    EXPECT_EQ(result.fields, fields);
}

struct BadReadCase
{
    const char* name;
    // The boundary is the 128-byte record: with 127 bytes there is no place to seek to, while 128
    // bytes can be read and simply turn out to hold no tag, which is not an error.
    int size; // -1: no file at all
    Cause error;
    bool hasTag;
};

// Uses WithParamInterface because TagFileTest already brings in testing::Test; TestWithParam would
// add it a second time.
class TagFileRead : public TagFileTest, public ::testing::WithParamInterface<BadReadCase>
{
};

TEST_P(TagFileRead, FilesWithoutATagOrTooShort)
{
    const BadReadCase& c = GetParam();
    QString path = QDir(Dir()).filePath(QStringLiteral("song.mp3"));
    if (c.size >= 0)
        Write(QStringLiteral("song.mp3"), QByteArray(c.size, 'x'));
    const CTagFile::ReadResult result = tagFile.Read(path);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.hasTag, c.hasTag);
    EXPECT_EQ(result.fields, Fields{});
}

INSTANTIATE_TEST_SUITE_P(Sizes, TagFileRead,
                         ::testing::Values(BadReadCase{"Missing", -1, Cause::NotFound, false},
                                           BadReadCase{"Empty", 0, Cause::BadSeek, false},
                                           BadReadCase{"OneByteShort", 127, Cause::BadSeek, false},
                                           BadReadCase{"ExactlyOneRecord", 128, Cause::None, false},
                                           BadReadCase{"NoTag", 5000, Cause::None, false}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(TagFileTest, FolderAndEmptyPathCannotBeRead)
{
    EXPECT_EQ(tagFile.Read(Dir()).error, Cause::AccessDenied);
    EXPECT_EQ(tagFile.Save(Dir(), Fields{}), Cause::AccessDenied);
    EXPECT_EQ(tagFile.Read(QString()).error, Cause::NotFound);
    EXPECT_EQ(tagFile.Save(QString(), Fields{}), Cause::NotFound);
}

// The first save grows the file from 300 to 428 bytes. The second must find that tag and replace
// it; appending again would give 556. A tag made from nothing gets genre 0.
TEST_F(TagFileTest, SavingWithoutATagAppendsOnceThenOverwrites)
{
    const QString path = Write(QStringLiteral("song.mp3"), kAudio);
    const Fields first{"one", "", "", "", ""};
    const Fields second{"two", "b", "c", "1999", "d"};

    ASSERT_EQ(tagFile.Save(path, first), Cause::None);
    EXPECT_EQ(Contents(path), kAudio + TagOf(first, 0));
    ASSERT_EQ(tagFile.Save(path, second), Cause::None);
    EXPECT_EQ(Contents(path), kAudio + TagOf(second, 0));
}

// Save has no genre parameter, so the 17 can only come from the tag already in the file. The
// 40-letter title also shows that an overlong text is cut to 30 without making the record longer.
TEST_F(TagFileTest, SavingOverATagKeepsItsGenre)
{
    const QString path =
        Write(QStringLiteral("song.mp3"), kAudio + TagOf({"old", "", "", "", ""}, 17));
    const Fields fields{QString(40, 'a'), "", "", "", ""};
    ASSERT_EQ(tagFile.Save(path, fields), Cause::None);
    const QByteArray bytes = Contents(path);
    EXPECT_EQ(bytes.size(), kAudio.size() + 128);
    EXPECT_EQ(bytes.right(128), TagOf(fields, 17));
    EXPECT_EQ(tagFile.Read(path).fields.title, QString(30, 'a'));
}

TEST_F(TagFileTest, ShortFileIsNotChangedBySaving)
{
    const QByteArray shortBytes(127, 'x');
    const QString path = Write(QStringLiteral("short.mp3"), shortBytes);
    EXPECT_EQ(tagFile.Save(path, Fields{"t", "", "", "", ""}), Cause::BadSeek);
    EXPECT_EQ(Contents(path), shortBytes);
}

TEST_F(TagFileTest, ReadOnlyFileIsReadButNotSaved)
{
    const Fields fields{"title", "artist", "", "", ""};
    const QByteArray bytes = kAudio + TagOf(fields, 0);
    const QString path = Write(QStringLiteral("locked.mp3"), bytes);
    // Comes after Write, which needs the file writable, and stays in scope until the refused save
    // and the final comparison are done.
    ReadOnlyScope readOnly(Dir(), path);

    const CTagFile::ReadResult result = tagFile.Read(path);
    EXPECT_EQ(result.error, Cause::None);
    EXPECT_EQ(result.fields, fields);
    EXPECT_EQ(tagFile.Save(path, Fields{"new", "", "", "", ""}), Cause::AccessDenied);
    EXPECT_EQ(Contents(path), bytes);
}

TEST_F(TagFileTest, AppendThatRunsOutOfSpaceLeavesTheFileAsItWas)
{
    const QString path = Write(QStringLiteral("song.mp3"), kAudio);
    // A file size limit 50 bytes above the audio: the tag's write stops part way.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Crossing the file size limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write fails with an error that Save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // 300 + 50 = 350 bytes leaves room for only part of the 128-byte tag. Just the soft limit is
    // lowered, because an unprivileged process may raise that again up to the hard limit.
    limited.rlim_cur = static_cast<rlim_t>(kAudio.size() + 50);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const Cause error = tagFile.Save(path, Fields{"title", "", "", "", ""});

    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // itself go to a file. The 50 bytes that fitted must be gone again, leaving the 300 bytes of
    // audio.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(error, Cause::DiskFull);
    EXPECT_EQ(Contents(path), kAudio);
}

// Each listed cause must mention the path in its message; an empty path is replaced by a
// placeholder, so the message still has something to refer to.
TEST(FileError, MessagesNameTheFile)
{
    const QString path = QStringLiteral("/音乐/a.mp3");
    for (Cause cause :
         {Cause::NotFound, Cause::BadPath, Cause::TooManyOpen, Cause::AccessDenied, Cause::BadSeek,
          Cause::HardIo, Cause::DiskFull, Cause::EndOfFile, Cause::Generic})
        EXPECT_TRUE(CFileError::Message(cause, path).contains(path));
    EXPECT_TRUE(
        CFileError::Message(Cause::NotFound, QString()).contains(QStringLiteral("未命名文件")));
}
