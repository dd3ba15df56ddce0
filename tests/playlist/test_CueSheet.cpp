/*
 * Checks how the bytes of a cue sheet become texts, tracks and sample positions. One table sends
 * the same small sheet through FromBytes in different encodings, first guessed and then given, and
 * a second sends decoded text through Parse and compares the tracks flattened to a string. Single
 * tests cover what the tables don't show: a given encoding beating the guess, file names kept as
 * raw bytes, gaps and gains, the limits on size and content, and the conversion to samples. Index
 * positions are counted in cue frames, 75 to the second, until SpanOf turns them into samples at a
 * given rate.
 */
#include "playlist/CCueSheet.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace
{

// A sheet of one file and two tracks whose texts come in the given bytes.
QByteArray SheetWith(const QByteArray& performer, const QByteArray& title1,
                     const QByteArray& title2, const QByteArray& eol = "\r\n")
{
    // title1 serves as album title, file name and title of track 1, so a test can derive the
    // expected file name from it. Apart from the texts passed in, the sheet is plain ASCII, which
    // leaves those few bytes as the evidence for a guess.
    return "PERFORMER \"" + performer + "\"" + eol + "TITLE \"" + title1 + "\"" + eol + "FILE \"" +
           title1 + ".wav\" WAVE" + eol + "  TRACK 01 AUDIO" + eol + "    TITLE \"" + title1 +
           "\"" + eol + "    INDEX 01 00:00:00" + eol + "  TRACK 02 AUDIO" + eol + "    TITLE \"" +
           title2 + "\"" + eol + "    INDEX 01 03:10:00" + eol;
}

QByteArray Utf16(const QString& text, bool littleEndian)
{
    // The byte-order mark comes first, FF FE for little endian and FE FF for big endian.
    QByteArray out(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2);
    // A QChar is one UTF-16 code unit, written here as two bytes: 天, U+5929, becomes 29 59 in
    // little endian and 59 29 in big endian.
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    }
    return out;
}

struct EncodingCase
{
    // Becomes the end of the test's name, where gtest wants letters, digits or underscores and no
    // name twice in the table.
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    QString performer;
    QString title1;
    QString title2;
};

class CueEncodings : public ::testing::TestWithParam<EncodingCase>
{
};

TEST_P(CueEncodings, TextsAreDecodedAndTheRawBytesKept)
{
    const EncodingCase& c = GetParam();
    const std::optional<CCueSheet> sheet = CCueSheet::FromBytes(c.bytes);
    // An assertion rather than an expectation, since the lines below dereference the optional and
    // must not run when it is empty.
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Encoding(), c.encoding) << CTextGuess::Name(sheet->Encoding()).toStdString();
    EXPECT_EQ(sheet->Performer(), c.performer);
    ASSERT_EQ(sheet->Tracks().size(), 2);
    EXPECT_EQ(sheet->Tracks().at(0).title, c.title1);
    EXPECT_EQ(sheet->Tracks().at(1).title, c.title2);
    EXPECT_EQ(sheet->Files().at(0).name, c.title1 + QStringLiteral(".wav"));
    // The bytes are kept as they came, with the byte-order mark where the case has one.
    EXPECT_EQ(sheet->RawBytes(), c.bytes);
    // Read in that encoding as the user's choice, byte-order mark and all, it is the same.
    const std::optional<CCueSheet> chosen = CCueSheet::FromBytes(c.bytes, c.encoding);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Performer(), c.performer);
    ASSERT_EQ(chosen->Tracks().size(), 2);
    EXPECT_EQ(chosen->Tracks().at(1).title, c.title2);
    EXPECT_EQ(chosen->Files().at(0).name, c.title1 + QStringLiteral(".wav"));
}

// Written alike in simplified and traditional script, so the Big5 case can share it with the GBK
// and Unicode ones, while the performer's last character differs (伦 and 倫).
const QString kQing = QStringLiteral("晴天");
const QString kQinghua = QStringLiteral("青花瓷");

// In the Cp1252 case the é of "Café" stands before a quote or a dot, bytes that can't follow a
// lead byte in GBK, Big5 or Shift-JIS, so a double-byte reading fails there. A hex escape runs on
// through following hex digits: a new text with a letter from a to f after an escaped byte needs
// its literal split.
INSTANTIATE_TEST_SUITE_P(
    Table, CueEncodings,
    ::testing::Values(
        EncodingCase{"Utf8", SheetWith("周杰伦", "晴天", "青花瓷"), TextEncoding::Utf8,
                     QStringLiteral("周杰伦"), kQing, kQinghua},
        EncodingCase{"Utf8Bom", "\xEF\xBB\xBF" + SheetWith("周杰伦", "晴天", "夜曲", "\n"),
                     TextEncoding::Utf8, QStringLiteral("周杰伦"), kQing, QStringLiteral("夜曲")},
        EncodingCase{"Utf16LE",
                     Utf16(QString::fromUtf8(SheetWith("周杰伦", "晴天", "青花瓷")), true),
                     TextEncoding::Utf16LE, QStringLiteral("周杰伦"), kQing, kQinghua},
        EncodingCase{"Utf16BE",
                     Utf16(QString::fromUtf8(SheetWith("周杰伦", "晴天", "青花瓷", "\n")), false),
                     TextEncoding::Utf16BE, QStringLiteral("周杰伦"), kQing, kQinghua},
        // Two characters each: the short titles a guess over statistics gets wrong.
        EncodingCase{"GbkShort",
                     SheetWith("\xD6\xDC\xBD\xDC\xC2\xD7", "\xC7\xE7\xCC\xEC", "\xD2\xB9\xC7\xFA"),
                     TextEncoding::Gb18030, QStringLiteral("周杰伦"), kQing,
                     QStringLiteral("夜曲")},
        EncodingCase{"GbkLonger",
                     SheetWith("\xD6\xDC\xBD\xDC\xC2\xD7", "\xC7\xE7\xCC\xEC",
                               "\xC7\xE0\xBB\xA8\xB4\xC9", "\n"),
                     TextEncoding::Gb18030, QStringLiteral("周杰伦"), kQing, kQinghua},
        EncodingCase{"Big5Short",
                     SheetWith("\xA9\x50\xAA\x4E\xAD\xDB", "\xB4\xB8\xA4\xD1", "\xA9\x5D\xA6\xB1"),
                     TextEncoding::Big5, QStringLiteral("周杰倫"), kQing, QStringLiteral("夜曲")},
        EncodingCase{"ShiftJisShort",
                     SheetWith("\x82\xB3\x82\xAD\x82\xE7", "\x8D\xF7", "\x89\xD4\x89\xCE"),
                     TextEncoding::ShiftJis, QStringLiteral("さくら"), QStringLiteral("桜"),
                     QStringLiteral("花火")},
        EncodingCase{"Cp1252", SheetWith("Beyonc\xE9", "Caf\xE9", "Na\xEFve"), TextEncoding::Cp1252,
                     QStringLiteral("Beyoncé"), QStringLiteral("Café"), QStringLiteral("Naïve")}),
    [](const ::testing::TestParamInfo<EncodingCase>& p) { return p.param.name; });

TEST(CueSheet, AGivenEncodingOverridesTheGuess)
{
    const QByteArray bytes = SheetWith("\xD6\xDC\xBD\xDC\xC2\xD7", "\xC7\xE7\xCC\xEC", "x");
    const std::optional<CCueSheet> sheet = CCueSheet::FromBytes(bytes, TextEncoding::Cp1252);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Encoding(), TextEncoding::Cp1252);
    // One letter for each byte: C7 E7 CC EC, which would be 晴天 in GBK, reads as Ç ç Ì ì.
    EXPECT_EQ(sheet->Tracks().at(0).title, QStringLiteral("ÇçÌì"));
}

TEST(CueSheet, FileNamesKeepTheSheetsOwnBytes)
{
    const std::optional<CCueSheet> sheet =
        CCueSheet::FromBytes(SheetWith("\xD6\xDC\xBD\xDC\xC2\xD7", "\xC7\xE7\xCC\xEC", "x"));
    ASSERT_TRUE(sheet);
    // The name is compared undecoded and without its quotes, because CCueLocator::FindAudio looks
    // for these bytes before it tries the text.
    EXPECT_EQ(sheet->Files().at(0).rawName, QByteArray("\xC7\xE7\xCC\xEC.wav"));
}

struct SyntaxCase
{
    const char* name;
    const char* text;
    // "number:file:index01:pregapFile:index00" per track, blank-separated.
    const char* tracks;
};

class CueSyntax : public ::testing::TestWithParam<SyntaxCase>
{
};

// Flattens the tracks so that a whole sheet is compared at once, dropped tracks included. Files
// are given by their place in the sheet from 0, positions in frames; a track without INDEX 00
// shows -1 as its pregap file and 0 as the position.
QString Describe(const CCueSheet& sheet)
{
    QStringList out;
    for (const CCueSheet::Track& t : sheet.Tracks())
        out << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(t.number)
                   .arg(t.file)
                   .arg(t.index01)
                   .arg(t.pregapFile)
                   .arg(t.index00);
    return out.join(u' ');
}

TEST_P(CueSyntax, TracksAreRead)
{
    EXPECT_EQ(Describe(CCueSheet::Parse(QString::fromUtf8(GetParam().text))).toStdString(),
              GetParam().tracks);
}

// Worked positions: 01:02:74 is 62 * 75 + 74 = 4724 frames, and 123:00:01 is 123 * 60 * 75 + 1 =
// 553501. Seconds above 59 and frames above 74 make an INDEX line unparsable, so the track in that
// case takes the later 00:00:10. In the gap case track 2 belongs to file 1, while its INDEX 00
// stays at frame 18000 of file 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CueSyntax,
    ::testing::Values(
        SyntaxCase{"Plain",
                   "FILE \"a.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                   "TRACK 02 AUDIO\nINDEX 00 01:00:00\nINDEX 01 01:02:74\n",
                   "1:0:0:-1:0 2:0:4724:0:4500"},
        SyntaxCase{"CrLfAndLowerCase", "file a.flac wave\r\ntrack 1 audio\r\nindex 1 00:01:00\r\n",
                   "1:0:75:-1:0"},
        SyntaxCase{"MinutesPastNinetyNine",
                   "FILE \"a.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 123:00:01\n", "1:0:553501:-1:0"},
        SyntaxCase{"UnparsableLinesSkipped",
                   "garbage here\nFILE \"a.flac\" WAVE\nTRACK xx AUDIO\nINDEX 01 00:00:00\n"
                   "TRACK 01 AUDIO\nINDEX 01 00:61:00\nINDEX 01 aa:00:00\nINDEX 01 00:00:75\n"
                   "INDEX 01 00:00:10\nTRACK 02\n\n\x01\x02\n",
                   "1:0:10:-1:0"},
        SyntaxCase{"TrackBeforeAnyFileOrWithoutIndexDropped",
                   "TRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE a.wav WAVE\nTRACK 02 AUDIO\n"
                   "TRACK 03 AUDIO\nINDEX 01 00:00:01\n",
                   "3:0:1:-1:0"},
        // Exact-audio-copy style: the gap of track 2 at the end of the first file.
        SyntaxCase{"GapInPreviousFile",
                   "FILE \"1.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
                   "INDEX 00 04:00:00\nFILE \"2.wav\" WAVE\nINDEX 01 00:00:00\n",
                   "1:0:0:-1:0 2:1:0:0:18000"},
        SyntaxCase{"FileNameWithBlanksUnquoted",
                   "FILE my album.ape WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", "1:0:0:-1:0"}),
    [](const ::testing::TestParamInfo<SyntaxCase>& p) { return p.param.name; });

TEST(CueSheet, TextsGapsAndReplayGainAreKept)
{
    // The same REM, TITLE and PERFORMER commands mean the album before the first TRACK and that
    // track after it.
    const CCueSheet sheet = CCueSheet::Parse(QStringLiteral(
        "REM GENRE \"Pop\"\r\nREM DATE 2001\r\nREM REPLAYGAIN_ALBUM_GAIN -7.25 dB\r\n"
        "REM REPLAYGAIN_ALBUM_PEAK 0.988\r\nPERFORMER \"周杰伦\"\r\nTITLE \"范特西\"\r\n"
        "FILE \"my album.ape\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"爱在西元前\"\r\n"
        "    PERFORMER Jay Chou\r\n    REM REPLAYGAIN_TRACK_GAIN -6.5 dB\r\n"
        "    REM REPLAYGAIN_TRACK_PEAK 0.9\r\n    PREGAP 00:02:00\r\n"
        "    INDEX 01 00:00:00\r\n    POSTGAP 00:00:30\r\n"));
    EXPECT_EQ(sheet.Genre(), QStringLiteral("Pop"));
    EXPECT_EQ(sheet.Date(), QStringLiteral("2001"));
    EXPECT_EQ(sheet.AlbumGain().gainDb, -7.25);
    EXPECT_EQ(sheet.AlbumGain().peak, 0.988);
    EXPECT_EQ(sheet.Performer(), QStringLiteral("周杰伦"));
    EXPECT_EQ(sheet.Title(), QStringLiteral("范特西"));
    ASSERT_EQ(sheet.Files().size(), 1);
    EXPECT_EQ(sheet.Files().at(0).name, QStringLiteral("my album.ape"));
    ASSERT_EQ(sheet.Tracks().size(), 1);
    const CCueSheet::Track& track = sheet.Tracks().at(0);
    EXPECT_EQ(track.title, QStringLiteral("爱在西元前"));
    EXPECT_EQ(track.performer, QStringLiteral("Jay Chou"));
    EXPECT_EQ(track.replayGain.gainDb, -6.5);
    EXPECT_EQ(track.replayGain.peak, 0.9);
    // PREGAP and POSTGAP are lengths in frames, 2 * 75 = 150 and 30, kept apart from the index
    // positions.
    EXPECT_EQ(track.pregap, 150);
    EXPECT_EQ(track.postgap, 30);
}

TEST(CueSheet, MoreThanNinetyNineTracks)
{
    QByteArray text = "FILE \"a.flac\" WAVE\n";
    // Track i starts at minute i, so numbers and minutes both run past two digits.
    for (int i = 1; i <= 150; ++i)
        text += QByteArray("TRACK ") + QByteArray::number(i) + " AUDIO\nINDEX 01 " +
                QByteArray::number(i) + ":00:00\n";
    const std::optional<CCueSheet> sheet = CCueSheet::FromBytes(text);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->Tracks().size(), 150);
    EXPECT_EQ(sheet->Tracks().last().number, 150);
    EXPECT_EQ(sheet->Tracks().last().index01, 150 * 60 * 75);
}

TEST(CueSheet, OversizedOrTracklessSheetsAreRefused)
{
    QByteArray big = "FILE \"a.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    // Accepted at this size, so the refusal below comes from the added blanks alone.
    EXPECT_TRUE(CCueSheet::FromBytes(big));
    big += QByteArray(CCueSheet::kMaxBytes, ' ');
    EXPECT_FALSE(CCueSheet::FromBytes(big));
    EXPECT_FALSE(CCueSheet::FromBytes("FILE \"a.flac\" WAVE\n"));
    // Bytes that yield no track are refused just like a sheet that names a file and stops.
    EXPECT_FALSE(CCueSheet::FromBytes(QByteArray(4096, '\xFF')));
}

// Samples, never floating seconds: 00:00:01 at 44.1 kHz is 588 samples exactly, and at 48 kHz
// 640; a track ends where the next one's INDEX 01 is, its pregap played at the track's end, or
// with its file.
TEST(CueSheet, SpansAreWholeSamplesAndPregapsEndThePreviousTrack)
{
    const CCueSheet sheet = CCueSheet::Parse(QStringLiteral(
        "FILE \"1.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:01\nTRACK 02 AUDIO\n"
        "INDEX 00 00:10:00\nINDEX 01 00:12:37\nTRACK 03 AUDIO\nINDEX 00 00:20:00\n"
        "FILE \"2.wav\" WAVE\nINDEX 01 00:00:00\nTRACK 04 AUDIO\nINDEX 01 00:30:74\n"));
    struct Expect
    {
        int rate;
        // Counts from 0, so it is one less than the TRACK number in the sheet.
        qsizetype track;
        qint64 start;
        qint64 end;
    };
    // One frame is rate / 75 samples: 588, 640 or 1280 here. 00:12:37 is 937 frames, or 550956
    // samples at 44.1 kHz. An end of -1 means the track runs to the end of its file, either as the
    // last one or because the next INDEX 01 lies in another file.
    const Expect table[] = {
        {44100, 0, 588, (12 * 75 + 37) * 588},
        {48000, 0, 640, (12 * 75 + 37) * 640},
        // Track 3 starts in the other file, its pregap ending this file.
        {44100, 1, (12 * 75 + 37) * 588, -1},
        {44100, 2, 0, 30 * 44100 + 74 * 588},
        {44100, 3, 30 * 44100 + 74 * 588, -1},
        {96000, 3, (30 * 75 + 74) * 1280, -1},
    };
    for (const Expect& e : table) {
        const TrackSpan span = sheet.SpanOf(e.track, e.rate);
        EXPECT_EQ(span.start, e.start) << e.track << " at " << e.rate;
        EXPECT_EQ(span.end, e.end) << e.track << " at " << e.rate;
    }
    // The track itself is in file 1; its pregap at 00:20:00 of file 0 doesn't cut track 2 short.
    EXPECT_EQ(sheet.Tracks().at(2).pregapFile, 0);
}

} // namespace
