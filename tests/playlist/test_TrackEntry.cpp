#include "playlist/CTrackEntry.h"

#include "base/FileName.h"
#include "playlist/CPlaylistFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>

namespace
{

// An image whose name is GBK bytes on the disk, as a Windows share keeps it.
const QString kGbkImage = FileName::Decode("/music/\xD7\xA8\xBC\xAD.ape");
const QString kGbkSheet = FileName::Decode("/music/\xD7\xA8\xBC\xAD.cue");

TEST(TrackEntry, ATrackIsTheImageANulTheNumberANulAndTheSheet)
{
    const CTrackEntry track{QStringLiteral("/m/专辑.flac"), QStringLiteral("/m/专辑.cue"), 12};
    const QString entry = track.ToEntry();
    EXPECT_EQ(FileName::Encode(entry), QByteArray("/m/专辑.flac\0"
                                                  "12\0/m/专辑.cue",
                                                  31));
    EXPECT_TRUE(CTrackEntry::IsTrack(entry));
    EXPECT_EQ(CTrackEntry::FromEntry(entry), track);
    EXPECT_EQ(CTrackEntry::FileOf(entry), track.image);
    EXPECT_EQ(CTrackEntry::FileOf(track.image), track.image);
}

TEST(TrackEntry, PathsAndMalformedEntriesAreNoTracks)
{
    const QString nul(QChar(0));
    for (const QString& entry :
         {QStringLiteral("/m/a.flac"), QStringLiteral("/m/a.flac") + nul + QStringLiteral("1"),
          QStringLiteral("/m/a.flac") + nul + QStringLiteral("01") + nul + QStringLiteral("/c"),
          QStringLiteral("/m/a.flac") + nul + QStringLiteral("x") + nul + QStringLiteral("/c"),
          QStringLiteral("/m/a.flac") + nul + QStringLiteral("-1") + nul + QStringLiteral("/c"),
          nul + QStringLiteral("1") + nul + QStringLiteral("/c"),
          QStringLiteral("/a") + nul + QStringLiteral("1") + nul + QStringLiteral("/c") + nul})
        EXPECT_FALSE(CTrackEntry::FromEntry(entry)) << FileName::Encode(entry).toHex().data();
}

// Default.xpl keeps a track as one record of the entry's bytes: the plain paths beside it keep
// their layout, a reader that ends a name at its NUL sees the image, and the whole file reads
// back and writes again byte for byte.
TEST(TrackEntry, TracksSurviveThePlaylistFileByteForByte)
{
    const QString plain = QStringLiteral("/music/晴天.mp3");
    const QString utf8Track =
        CTrackEntry{QStringLiteral("/m/专辑.flac"), QStringLiteral("/m/专辑.cue"), 3}.ToEntry();
    const QString gbkTrack = CTrackEntry{kGbkImage, kGbkSheet, 101}.ToEntry();
    const CPathList list{plain, utf8Track, gbkTrack};

    const QByteArray bytes = CPlaylistFile::Encode(list);
    QByteArray expected("\x03\x00\x00\x00", 4);
    for (const QByteArray& record :
         {plain.toUtf8(), FileName::Encode(utf8Track), FileName::Encode(gbkTrack)}) {
        expected.append(char(record.size()));
        expected.append(record);
    }
    EXPECT_EQ(bytes.toHex().toStdString(), expected.toHex().toStdString());

    const CPlaylistFile::Result read = CPlaylistFile::Decode(bytes);
    EXPECT_EQ(read.status, CPlaylistFile::Status::Ok);
    ASSERT_EQ(read.paths.ToStrings(), list.ToStrings());
    EXPECT_EQ(CTrackEntry::FromEntry(read.paths.at(2)), (CTrackEntry{kGbkImage, kGbkSheet, 101}));
    EXPECT_EQ(CPlaylistFile::Encode(read.paths), bytes);

    // The second record as a C string: the image's path.
    const char* second = bytes.constData() + 4 + 1 + plain.toUtf8().size() + 1;
    EXPECT_STREQ(second, "/m/专辑.flac");
}

} // namespace
