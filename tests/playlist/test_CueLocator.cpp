// Where a sheet's files are on the disk, and which tracks an image or a sheet stands for.
#include "base/FileName.h"
#include "playlist/CAlbumTracks.h"
#include "playlist/CCueLocator.h"
#include "playlist/CTrackEntry.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

namespace
{

// The raw bytes and the decoded text are given apart, so a case can name a file whose bytes on the
// disk and whose text lead to different entries of the folder.
CCueSheet::File Named(const QByteArray& raw, const QString& text)
{
    return {raw, text};
}

TEST(CueLocator, TheFileIsFoundByItsBytesThenTextThenCaseThenBaseName)
{
    // 专辑 in GBK, as a disk that kept a Windows name holds it.
    const QString gbkName = FileName::Decode("\xD7\xA8\xBC\xAD.ape");
    struct Case
    {
        const char* name;
        CCueSheet::File file;
        QStringList names;
        QString found;
    };
    // The lists hold decoys that a looser match would take. In the first row the text match stands
    // ahead of the byte match, so list order can't decide; "album.flac.cue" merely begins with the
    // wanted name; Range.cue and range.log share the base name but aren't music. No match gives an
    // empty name.
    const Case cases[] = {
        {"bytes first",
         Named("\xD7\xA8\xBC\xAD.ape", QStringLiteral("专辑.ape")),
         {QStringLiteral("专辑.ape"), gbkName},
         gbkName},
        {"then text",
         Named("\xD7\xA8\xBC\xAD.ape", QStringLiteral("专辑.ape")),
         {QStringLiteral("a.ape"), QStringLiteral("专辑.ape")},
         QStringLiteral("专辑.ape")},
        {"then any case",
         Named("Album.FLAC", QStringLiteral("Album.FLAC")),
         {QStringLiteral("album.flac.cue"), QStringLiteral("album.flac")},
         QStringLiteral("album.flac")},
        {"then the base name with a music ending",
         Named("Range.wav", QStringLiteral("Range.wav")),
         {QStringLiteral("Range.cue"), QStringLiteral("range.log"), QStringLiteral("Range.APE")},
         QStringLiteral("Range.APE")},
        {"a folder written before the name",
         Named("CD1\\a.wav", QStringLiteral("CD1\\a.wav")),
         {QStringLiteral("a.wav")},
         QStringLiteral("a.wav")},
        {"nothing else",
         Named("a.wav", QStringLiteral("a.wav")),
         {QStringLiteral("a.cue"), QStringLiteral("a.txt"), QStringLiteral("b.flac")},
         QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCueLocator::FindAudio(c.file, c.names), c.found) << c.name;
}

class AlbumFolder : public TempDirTest
{
};

// A sheet of two files: each image stands for its own tracks, the sheet for all of them.
TEST_F(AlbumFolder, ASheetOfTwoFilesGivesEachImageItsTracks)
{
    const QString one = Write(QStringLiteral("CD1.flac"), "fLaC");
    const QString two = Write(QStringLiteral("CD2.flac"), "fLaC");
    // The sheet says .wav where the disk has .flac, so the images are found by base name. Track 2
    // has its INDEX 00 in CD1 and its INDEX 01 in CD2, and it belongs to CD2, where INDEX 01 lies.
    // Track numbers stay the sheet's own: CD2 gives 2 and 3, not 1 and 2.
    const QString sheet = Write(QStringLiteral("Album.cue"),
                                "FILE \"CD1.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                "TRACK 02 AUDIO\nINDEX 00 03:00:00\nFILE \"CD2.wav\" WAVE\n"
                                "INDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 04:00:00\n");
    const auto track = [&](const QString& image, int n) {
        return CTrackEntry{image, sheet, n}.ToEntry();
    };
    EXPECT_EQ(CAlbumTracks::EntriesFor(sheet),
              (QStringList{track(one, 1), track(two, 2), track(two, 3)}));
    EXPECT_EQ(CAlbumTracks::EntriesFor(one), (QStringList{track(one, 1)}));
    EXPECT_EQ(CAlbumTracks::EntriesFor(two), (QStringList{track(two, 2), track(two, 3)}));
    // Album.cue lies in the same folder but doesn't name this file, so the plain path comes back
    // instead of a track entry.
    const QString single = Write(QStringLiteral("single.flac"), "fLaC");
    EXPECT_EQ(CAlbumTracks::EntriesFor(single), QStringList{single});
}

// A sheet of the image's own name wins over another that names the same image.
TEST_F(AlbumFolder, TheImagesOwnSheetComesFirst)
{
    const QString image = Write(QStringLiteral("专辑.ape"), "MAC ");
    // This name sorts ahead of the image's own sheet, and its track number 5 would show in the
    // entry if it were chosen.
    Write(QStringLiteral("0 other.cue"),
          "FILE \"专辑.wav\" WAVE\nTRACK 05 AUDIO\nINDEX 01 00:00:00\n");
    // The upper-case ending must be recognised as a sheet too.
    const QString own = Write(QStringLiteral("专辑.CUE"),
                              "FILE \"专辑.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    EXPECT_EQ(CAlbumTracks::EntriesFor(image), (QStringList{CTrackEntry{image, own, 1}.ToEntry()}));
}

} // namespace
