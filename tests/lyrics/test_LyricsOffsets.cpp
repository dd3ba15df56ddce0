// Where the offsets set from the desktop lyrics' menu are kept, and that they come back.
#include "base/FileName.h"
#include "lyrics/CLyricsLoader.h"
#include "lyrics/CLyricsOffsets.h"
#include "support/ReadOnlyScope.h"
#include "support/TempDirTest.h"

#include <QDir>
#include <QFileInfo>

namespace
{
// Checks that an offset chosen for a song's lyrics is written into the lyrics file where possible,
// and otherwise kept in a store of the player's own. Adjust takes the offset the file has now and
// the step to add; ExtraFor tells what is kept outside the file, and Reset undoes both. Save
// followed by Load into a fresh object plays the part of a restart.
class LyricsOffsetsTest : public TempDirTest
{
protected:
    QString Store() const
    {
        return QDir(Dir()).filePath(QString::fromLatin1(CLyricsOffsets::kFileName));
    }

    // Reads the file from disk again, so it shows what was really written and not what the object
    // remembers.
    qint64 FileOffset(const QString& lrc) const
    {
        return CLyricsLoader::LoadFile(lrc).lyrics.nOffsetMs;
    }

    CLyricsOffsets offsets;
};

// The steps add up inside the file, 40 + 100 = 140 and 140 - 300 = -160, so nothing is kept beside
// it. Reset has to return to 40, the value before the first step, not to 140. The tag is written
// anew, so "+40" comes back as "40".
TEST_F(LyricsOffsetsTest, AWritableLyricsFileTakesTheOffsetAndResetPutsItsOwnBack)
{
    QDir(Dir()).mkdir("songs");
    const QString song = QDir(Dir()).filePath("songs/a.mp3");
    const QString lrc = Write("songs/a.lrc", "[offset:+40]\n[00:01.00]x\n");
    offsets.Adjust(song, lrc, 40, 100);
    EXPECT_EQ(FileOffset(lrc), 140);
    offsets.Adjust(song, lrc, 140, -300);
    EXPECT_EQ(FileOffset(lrc), -160);
    EXPECT_EQ(offsets.ExtraFor(song), 0);

    // The offset the file had is remembered across a restart.
    ASSERT_TRUE(offsets.Save(Store()));
    CLyricsOffsets later;
    later.Load(Store());
    later.Reset(song, lrc);
    EXPECT_EQ(FileOffset(lrc), 40);
    EXPECT_EQ(Contents(lrc), QByteArray("[offset:40]\n[00:01.00]x\n"));
}

TEST_F(LyricsOffsetsTest, ResetGivesAFileWithoutAnOffsetBackByteForByte)
{
    const QByteArray bytes("\xEF\xBB\xBF[ti:x]\r\n[00:01.00]x\r\n");
    const QString lrc = Write("a.lrc", bytes);
    const QString song = QDir(Dir()).filePath("a.mp3");
    offsets.Adjust(song, lrc, 0, -100);
    // The new tag goes behind the byte order mark, which must stay first, and takes over the
    // file's CRLF line ends. Reset then removes the whole line rather than leaving an offset of 0.
    EXPECT_EQ(Contents(lrc), QByteArray("\xEF\xBB\xBF[offset:-100]\r\n[ti:x]\r\n[00:01.00]x\r\n"));
    offsets.Reset(song, lrc);
    EXPECT_EQ(Contents(lrc), bytes);
}

TEST_F(LyricsOffsetsTest, AReadOnlyLyricsFileIsLeftAndTheOffsetKeptBesideThePlayer)
{
    QDir(Dir()).mkdir("songs");
    const QString song = QDir(Dir()).filePath("songs/a.mp3");
    const QByteArray bytes("[00:01.00]x\n");
    const QString lrc = Write("songs/a.lrc", bytes);
    {
        ReadOnlyScope readOnly(Dir(), QDir(Dir()).filePath("songs"));
        // The current offset is 0 in both calls, as the file did not take the first step; the two
        // steps add up to 200 in the object instead.
        offsets.Adjust(song, lrc, 0, 100);
        offsets.Adjust(song, lrc, 0, 100);
    }
    EXPECT_EQ(Contents(lrc), bytes);
    EXPECT_EQ(offsets.ExtraFor(song), 200);

    ASSERT_TRUE(offsets.Save(Store()));
    CLyricsOffsets later;
    later.Load(Store());
    EXPECT_EQ(later.ExtraFor(song), 200);
    later.Reset(song, lrc);
    EXPECT_EQ(later.ExtraFor(song), 0);
    // Saving after the reset has to replace the 200 stored earlier, or it would return at the next
    // start.
    ASSERT_TRUE(later.Save(Store()));
    CLyricsOffsets again;
    again.Load(Store());
    EXPECT_EQ(again.ExtraFor(song), 0);
}

TEST_F(LyricsOffsetsTest, LyricsFromTagsAreKeptBesideThePlayerByTheSongsBytes)
{
    // "青花瓷" in GBK: a name that is no UTF-8 comes back as the same bytes.
    const QString song = FileName::Decode(QFile::encodeName(Dir()) + "/\xC7\xE0\xBB\xA8.mp3");
    // Tabs separate the fields of the store, so a tab within a path must not cut the name short.
    const QString other = QDir(Dir()).filePath("with\ttab.mp3");
    offsets.Adjust(song, QString(), 0, -100);
    offsets.Adjust(other, QString(), 0, 300);
    ASSERT_TRUE(offsets.Save(Store()));
    CLyricsOffsets later;
    later.Load(Store());
    EXPECT_EQ(later.ExtraFor(song), -100);
    EXPECT_EQ(later.ExtraFor(other), 300);
}

// Having nothing to save counts as success, and no empty file is left behind.
TEST_F(LyricsOffsetsTest, NothingToKeepWritesNoFile)
{
    ASSERT_TRUE(offsets.Save(Store()));
    EXPECT_FALSE(QFileInfo::exists(Store()));
}

TEST_F(LyricsOffsetsTest, BrokenLinesAreSkipped)
{
    // In turn: a good line, an offset that is no number, a line with too few fields, a number
    // beyond 32 bits and an empty line. The bad ones must not cost the good one its value, and
    // their songs read as 0.
    Write(CLyricsOffsets::kFileName,
          "song\t100\t/a.mp3\nsong\tsoon\t/b.mp3\nlrc\t5\nsong\t99999999999\t/c.mp3\n\n");
    offsets.Load(Store());
    EXPECT_EQ(offsets.ExtraFor("/a.mp3"), 100);
    EXPECT_EQ(offsets.ExtraFor("/b.mp3"), 0);
    EXPECT_EQ(offsets.ExtraFor("/c.mp3"), 0);
}
} // namespace
