/*
 * Exercises the song information dialog against files in a temporary folder, comparing what its
 * boxes show and what a save leaves on disk. A tagged file here is 400 filler bytes followed by an
 * ID3v1 record, built either by the codec from text or by Record from raw bytes at fixed offsets.
 * The tests reach the controls by object name, and FakePrompts collects the messages that opening
 * or saving brings up. The later tests rest on one rule: a save rewrites only the fields whose
 * text was edited, and the rest of the file keeps its bytes.
 */
#include "dialogs/CInfoDlg.h"

#include "support/FakePrompts.h"
#include "support/ReadOnlyScope.h"
#include "support/TempDirTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
const QByteArray kAudio(400, '\x33');

// Fields go in as title, artist, album, year, comment, while Boxes returns the year before the
// album, so expected values for the two are ordered differently.
QByteArray Tag(const CId3v1Codec::Fields& fields, quint8 genre = 0)
{
    CId3v1Codec codec;
    return codec.Build(fields, genre);
}

class InfoDlgTest : public TempDirTest
{
protected:
    // Serves edits and labels alike. The name must belong to one of the two, because the label
    // lookup is used without a null check.
    static QString Text(CInfoDlg& dlg, const char* name)
    {
        if (auto* edit = dlg.findChild<QLineEdit*>(QString::fromUtf8(name)))
            return edit->text();
        // The label may break lines at the zero-width spaces it puts after separators.
        return dlg.findChild<QLabel*>(QString::fromUtf8(name))->text().remove(QChar(0x200B));
    }

    static void SetText(CInfoDlg& dlg, const char* name, const QString& text)
    {
        dlg.findChild<QLineEdit*>(QString::fromUtf8(name))->setText(text);
    }

    static void Click(CInfoDlg& dlg, const char* name)
    {
        QTest::mouseClick(dlg.findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
    }

    static QStringList Boxes(CInfoDlg& dlg)
    {
        QStringList texts;
        for (const char* name : {"titleEdit", "artistEdit", "yearEdit", "albumEdit", "commentEdit"})
            texts << Text(dlg, name);
        return texts;
    }

    FakePrompts prompts;
};
} // namespace

TEST_F(InfoDlgTest, ALongPathIsShownWhole)
{
    const QString folder = QStringLiteral("很长的文件夹名字/").repeated(2);
    QDir(Dir()).mkpath(folder);
    const QString path = Write(folder + QStringLiteral("七里香.mp3"), kAudio);
    CInfoDlg dlg(path, prompts);
    auto* label = dlg.findChild<QLabel*>(QStringLiteral("pathLabel"));
    ASSERT_NE(label, nullptr);
    // A wrapping label fits when the height it needs at its present width is available; a
    // single-line label fits when its preferred width is. The dialog is never shown here, so these
    // are the sizes the label has straight after construction.
    const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                        : label->sizeHint().width() <= label->width();
    EXPECT_TRUE(fits) << label->size().width() << "x" << label->size().height();
}

TEST_F(InfoDlgTest, ShowsThePathAndTheTagInTheFiveBoxes)
{
    const QString path =
        Write(QStringLiteral("七里香.mp3"),
              kAudio + Tag({QStringLiteral("七里香"), QStringLiteral("周杰伦"),
                            QStringLiteral("七里香专辑"), "2004", QStringLiteral("好听")}));
    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("歌曲信息"));
    EXPECT_EQ(Text(dlg, "pathLabel"), path);
    EXPECT_EQ(dlg.File(), path);
    // Title, artist, year, album, comment.
    EXPECT_EQ(Boxes(dlg), QStringList({QStringLiteral("七里香"), QStringLiteral("周杰伦"), "2004",
                                       QStringLiteral("七里香专辑"), QStringLiteral("好听")}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(InfoDlgTest, SaveWritesTheBoxesAndSaysSoAndStaysOpen)
{
    const QString path = Write(QStringLiteral("a.mp3"), kAudio + Tag({"old", "", "", "", ""}, 9));
    CInfoDlg dlg(path, prompts);
    dlg.show();
    // Ten characters more than the 30-byte title field holds, so the save has to cut the text to
    // 30.
    SetText(dlg, "titleEdit", QString(40, 't'));
    SetText(dlg, "artistEdit", QStringLiteral("歌手"));
    SetText(dlg, "yearEdit", "1999");
    SetText(dlg, "albumEdit", QStringLiteral("专辑"));
    SetText(dlg, "commentEdit", "c");
    Click(dlg, "saveButton");

    // No box shows the genre, so the 9 given when the file was written must come through the save.
    // Comparing the whole file also proves that the audio in front is unchanged.
    EXPECT_EQ(Contents(path), kAudio + Tag({QString(30, 't'), QStringLiteral("歌手"),
                                            QStringLiteral("专辑"), "1999", "c"},
                                           9));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("欧科了。。。"));
    EXPECT_EQ(prompts.messages[0].caption, QString());
    EXPECT_EQ(prompts.messages[0].icon, IPrompts::Icon::None);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(InfoDlgTest, FileWithoutATagGrowsByOneRecordOnlyOnce)
{
    const QString path = Write(QStringLiteral("a.wav"), kAudio);
    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(Boxes(dlg), QStringList({"", "", "", "", ""}));
    Click(dlg, "saveButton");
    Click(dlg, "saveButton");
    // The first save appends a 128-byte record, taking the file from 400 to 528 bytes. The second
    // must find that record and overwrite it; appending again would give 656.
    EXPECT_EQ(Contents(path), kAudio + Tag({}));
    EXPECT_EQ(prompts.messages.size(), 2u);
}

struct BadFileCase
{
    const char* name;
    int size; // -1: missing; -2: the folder itself; -3: empty path
};

class InfoDlgBadFile : public InfoDlgTest, public ::testing::WithParamInterface<BadFileCase>
{
};

// One error is expected on opening and a second on saving, and the dialog still has to come up
// with five empty boxes in between. The message count is checked before each index, since reading
// a missing entry would be undefined.
TEST_P(InfoDlgBadFile, OpeningAndSavingReportAFileErrorNamingTheFile)
{
    const BadFileCase& c = GetParam();
    QString path = QDir(Dir()).filePath(QStringLiteral("bad.mp3"));
    if (c.size >= 0)
        Write(QStringLiteral("bad.mp3"), QByteArray(c.size, 'x'));
    else if (c.size == -2)
        path = Dir();
    else if (c.size == -3)
        path.clear();

    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(Text(dlg, "pathLabel"), path);
    EXPECT_EQ(Boxes(dlg), QStringList({"", "", "", "", ""}));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, IPrompts::Icon::Error);
    EXPECT_EQ(prompts.messages[0].caption, QString());
    EXPECT_TRUE(prompts.messages[0].text.contains(path));

    SetText(dlg, "titleEdit", "t");
    Click(dlg, "saveButton");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].icon, IPrompts::Icon::Error);
    EXPECT_NE(prompts.messages[1].text, QStringLiteral("欧科了。。。"));
    // A failed save must leave the disk as it was: a file of 0 or 127 bytes keeps its length and
    // content, and a missing file is not created. The folder and the empty path have no content to
    // compare.
    if (c.size >= 0) {
        EXPECT_EQ(Contents(path), QByteArray(c.size, 'x'));
    } else if (c.size == -1) {
        EXPECT_FALSE(QFile::exists(path));
    }
}

// The last argument turns each case name into a test name suffix, so the names must be unique and
// made of characters that GoogleTest accepts there. 127 bytes is one short of a whole record.
INSTANTIATE_TEST_SUITE_P(Files, InfoDlgBadFile,
                         ::testing::Values(BadFileCase{"Missing", -1}, BadFileCase{"Folder", -2},
                                           BadFileCase{"NoSongChosen", -3}, BadFileCase{"Empty", 0},
                                           BadFileCase{"ShorterThanATag", 127}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(InfoDlgTest, ReadOnlyFileShowsItsTagButCannotBeSaved)
{
    const QByteArray bytes = kAudio + Tag({"locked", "", "", "", ""});
    const QString path = Write(QStringLiteral("ro.mp3"), bytes);
    // Declared before the dialog and therefore destroyed after it, so opening, saving and the
    // final read all happen within this scope.
    ReadOnlyScope readOnly(Dir(), path);

    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(Text(dlg, "titleEdit"), QStringLiteral("locked"));
    EXPECT_TRUE(prompts.messages.empty());

    SetText(dlg, "titleEdit", "changed");
    Click(dlg, "saveButton");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, IPrompts::Icon::Error);
    EXPECT_TRUE(prompts.messages[0].text.contains(path));
    EXPECT_EQ(Contents(path), bytes);
}

// Each dialog is shown first, because isVisible() would be false for one never shown and the check
// would prove nothing. Return is sent to the edited box itself, where a user would press it. An
// empty message list and unchanged bytes together show that neither way out saved.
TEST_F(InfoDlgTest, CloseAndEnterEndTheDialogWithoutSaving)
{
    const QByteArray bytes = kAudio + Tag({"keep", "", "", "", ""});
    const QString path = Write(QStringLiteral("a.mp3"), bytes);
    {
        CInfoDlg dlg(path, prompts);
        dlg.show();
        SetText(dlg, "titleEdit", "changed");
        Click(dlg, "closeButton");
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        CInfoDlg dlg(path, prompts);
        dlg.show();
        SetText(dlg, "titleEdit", "changed");
        QTest::keyClick(dlg.findChild<QLineEdit*>(QStringLiteral("titleEdit")), Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(Contents(path), bytes);
    EXPECT_TRUE(prompts.messages.empty());
}

namespace
{
// A record laid out byte by byte, as the taggers found on real files wrote it: each field's
// bytes at its offset, zeros elsewhere unless given.
QByteArray Record(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                  const QByteArray& year, const QByteArray& comment, char genre = 0)
{
    // Each replace swaps as many bytes as it puts in, so the record stays 128 bytes long. Title,
    // artist, album and comment have 30 bytes each and the year 4; a longer value would run into
    // the next field, as the title ends at offset 32 and the artist starts at 33.
    QByteArray record(CId3v1Codec::kSize, '\0');
    record.replace(0, 3, "TAG");
    record.replace(3, title.size(), title);
    record.replace(33, artist.size(), artist);
    record.replace(63, album.size(), album);
    record.replace(93, year.size(), year);
    record.replace(97, comment.size(), comment);
    record[127] = genre;
    return record;
}

// ID3v1.1: the comment's last two bytes are a zero and the track number.
QByteArray WithTrack(QByteArray record, char track)
{
    // The comment field covers offsets 97 to 126, so with a track number only 28 bytes, 97 to 124,
    // are left for its text.
    record[125] = '\0';
    record[126] = track;
    return record;
}

struct SaveCase
{
    const char* name;
    QByteArray record;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SaveCase. It makes failures print the case name instead of a dump of the struct's bytes.
void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class InfoDlgSaveUnchanged : public InfoDlgTest, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(InfoDlgSaveUnchanged, SavingWithoutEditingChangesNoByte)
{
    const QByteArray file = kAudio + GetParam().record;
    const QString path = Write(QStringLiteral("a.mp3"), file);
    CInfoDlg dlg(path, prompts);
    Click(dlg, "saveButton");
    // Hex with spaces keeps a mismatch readable, since the records hold control characters and
    // bytes that are not valid text.
    EXPECT_EQ(Contents(path).toHex(' '), file.toHex(' '));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("欧科了。。。"));
}

// These records hold bytes that a plain decode and re-encode could lose or alter: data behind a
// terminating zero, half of a double-byte character in the title's 30th byte, padding spaces, a
// track number. Values with a zero inside are given an explicit length, because a QByteArray built
// from a bare literal stops at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Records, InfoDlgSaveUnchanged,
    ::testing::Values(
        SaveCase{"TrackNumberBehindAShortComment",
                 WithTrack(Record("Song", "Band", "Album", "1999", "Ripped", 17), 7)},
        SaveCase{"TrackNumberBehindAnEmptyComment",
                 WithTrack(Record("\xB0\xAE\xC4\xE3\xD2\xBB\xCD\xF2\xC4\xEA",
                                  "\xC1\xF5\xB5\xC2"
                                  "\xBB\xAA",
                                  "", "", ""),
                           12)},
        SaveCase{"BytesBehindTheFirstZero",
                 Record(QByteArray("Title\0old title", 15), "Artist", QByteArray("A\0\xFF\xFE", 4),
                        "2001", QByteArray("x\0y", 3))},
        SaveCase{"DoubleByteCharacterCutAtTheFieldEnd",
                 Record(QByteArray(29, 'a') + "\xC4", "", "", "", "")},
        SaveCase{"BytesThatAreNotGb18030", Record("\x80\xFF", "ok", "", "", "\x81\x30")},
        SaveCase{"WesternLatin1",
                 Record("J\xF3ga", "Bj\xF6rk", "Homogenic", "1997", "Caf\xE9 del Mar")},
        SaveCase{"ControlCharacters", Record("a\tb\nc\rd", "\x01\x1F", "", "", "e\x7F")},
        SaveCase{"SpacePadded",
                 Record(QByteArray("Title").leftJustified(30, ' '),
                        QByteArray("Artist").leftJustified(30, ' '), "", "    ", "", '\xFF')}),
    [](const ::testing::TestParamInfo<SaveCase>& testInfo) { return testInfo.param.name; });

// An edited field is rewritten whole: the title becomes 6 bytes of text and 24 zeros, so the "old"
// behind its former end disappears. The edited comment fills only its first 28 bytes, 4 of text
// and 24 zeros, which leaves the zero and track 3 at offsets 125 and 126. The artist's undecodable
// bytes stay, as that box was not touched.
TEST_F(InfoDlgTest, AnEditedFieldLeavesTheOthersAndTheTrackNumberAsTheyWere)
{
    const QByteArray record =
        WithTrack(Record(QByteArray("Title\0old", 9), "\x80\xFF", "", "2001", "Short"), 3);
    const QString path = Write(QStringLiteral("a.mp3"), kAudio + record);
    CInfoDlg dlg(path, prompts);
    SetText(dlg, "titleEdit", QStringLiteral("七里香"));
    SetText(dlg, "commentEdit", QStringLiteral("好听"));
    Click(dlg, "saveButton");
    QByteArray expected = record;
    expected.replace(3, 30, QByteArray("\xC6\xDF\xC0\xEF\xCF\xE3").leftJustified(30, '\0'));
    expected.replace(97, 28, QByteArray("\xBA\xC3\xCC\xFD").leftJustified(28, '\0'));
    EXPECT_EQ(Contents(path).toHex(' '), (kAudio + expected).toHex(' '));
}

// Thirty characters need offsets 97 to 126, which include the two track bytes. The typed text wins
// over the track number, and the expected comment has no terminating zero.
TEST_F(InfoDlgTest, ACommentThatNeedsTheWholeFieldTakesTheTrackNumbersPlace)
{
    const QByteArray record = WithTrack(Record("Title", "", "", "", "Short"), 3);
    const QString path = Write(QStringLiteral("a.mp3"), kAudio + record);
    CInfoDlg dlg(path, prompts);
    SetText(dlg, "commentEdit", QString(30, 'c'));
    Click(dlg, "saveButton");
    QByteArray expected = record;
    expected.replace(97, 30, QByteArray(30, 'c'));
    EXPECT_EQ(Contents(path).toHex(' '), (kAudio + expected).toHex(' '));
}

TEST_F(InfoDlgTest, TextThatDidNotDecodeIsNotWrittenAsReplacementBytes)
{
    const QString path = Write(QStringLiteral("a.mp3"), kAudio + Record("a\x81", "", "", "", ""));
    CInfoDlg dlg(path, prompts);
    const QString shown = Text(dlg, "titleEdit");
    // The premise of the test: 0x81 opens a double-byte character that never completes, so the box
    // must show a replacement character. Without it the save below would prove nothing.
    ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter)) << shown.toStdString();
    // Typed on, and with a lone half of a surrogate pair pasted in.
    SetText(dlg, "titleEdit", shown + QStringLiteral("b") + QChar(0xD800) + QStringLiteral("c"));
    Click(dlg, "saveButton");
    // From "a", the replacement character, "b", the lone surrogate and "c", only the three
    // encodable letters are written; the other two are dropped without leaving a question mark or
    // gap.
    EXPECT_EQ(Contents(path).toHex(' '), (kAudio + Record("abc", "", "", "", "")).toHex(' '));
}

struct ShownCase
{
    const char* name;
    QByteArray record;
    QStringList boxes; // title, artist, year, album, comment
};

void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.name;
}

class InfoDlgShows : public InfoDlgTest, public ::testing::WithParamInterface<ShownCase>
{
};

// Nothing in an ID3v1 record states its encoding, so the dialog has to judge by the bytes. Valid
// pairs alone do not settle it: F3 67 in the first title is also a well-formed GBK pair, yet it
// must read as "óg".
TEST_P(InfoDlgShows, TextsInTheEncodingTheirTaggerWrote)
{
    const QString path = Write(QStringLiteral("a.mp3"), kAudio + GetParam().record);
    CInfoDlg dlg(path, prompts);
    EXPECT_EQ(Boxes(dlg), GetParam().boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Records, InfoDlgShows,
    ::testing::Values(
        ShownCase{"WesternLatin1",
                  Record("J\xF3ga", "Bj\xF6rk", "Homogenic", "1997", "Caf\xE9 del Mar"),
                  {QStringLiteral("Jóga"), QStringLiteral("Björk"), "1997", "Homogenic",
                   QStringLiteral("Café del Mar")}},
        ShownCase{"Gbk",
                  Record("\xB0\xAE\xC4\xE3\xD2\xBB\xCD\xF2\xC4\xEA", "\xC1\xF5\xB5\xC2\xBB\xAA", "",
                         "", ""),
                  {QStringLiteral("爱你一万年"), QStringLiteral("刘德华"), "", "", ""}},
        ShownCase{"ShiftJis",
                  Record("\x82\xB3\x82\xAD\x82\xE7",
                         "\x82\xA2\x82\xAB\x82\xE0\x82\xCC\x82\xAA\x82\xA9\x82\xE8", "", "", ""),
                  {QStringLiteral("さくら"), QStringLiteral("いきものがかり"), "", "", ""}}),
    [](const ::testing::TestParamInfo<ShownCase>& testInfo) { return testInfo.param.name; });
} // namespace
