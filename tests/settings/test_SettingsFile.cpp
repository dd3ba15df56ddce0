/*
 * Checks what CSettingsFile::Load makes of odd, damaged or missing ini text, and what
 * CSettingsFile::Save writes, keeps and refuses. Each test gets a fresh temporary folder from the
 * fixture, so tests share no ini file. LoadText and SaveOver first put raw bytes at the ini path
 * and then call Load or Save on it, which lets a test state the exact text before and after. Many
 * saving tests also load the result and save it again, since a value has to survive repeated
 * rounds and not just one. Expected settings are mostly built by With, so a case names only the
 * fields that differ from the defaults.
 */
#include "settings/CSettingsFile.h"

#include "base/FileName.h"
#include "playlist/CTrackEntry.h"
#include "support/FilesLogCapture.h"

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

// Lets a failed comparison show the values.
static void PrintTo(const CSettings& s, std::ostream* os)
{
    *os << "{Mod " << s.nPlayMode << ", Volume " << s.nVolume << ", LastSong \""
        << s.strLastSong.toStdString() << "\", LastSongFunctional " << s.bLastSongFunctional
        << ", AutoRun " << s.bAutoRun << ", Animated " << s.bAnimated << ", Delays " << s.nDelays
        << ", TagTitles " << s.bTagTitles << "}";
}

namespace
{

// A file that does not open is recorded as a failure, but the test goes on with whatever readAll
// gives then. EXPECT is needed here because the ASSERT macros return without a value and so fit
// only void functions.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Replaces whatever the file held. A failed ASSERT leaves this function only, not the test that
// called it. The file is closed on return, so the bytes are on disk before a following Load or
// Save opens it.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class SettingsFileTest : public ::testing::Test
{
protected:
    // Gives the path alone and creates nothing, so the file is missing until a test writes or
    // saves it.
    QString FilePath() const { return m_dir.filePath(QStringLiteral("lanxiu.ini")); }

    CSettings LoadText(const QByteArray& text)
    {
        WriteAll(FilePath(), text);
        return CSettingsFile::Load(FilePath());
    }

    // Returns the bytes the save left in the file. An empty previous text means an empty file that
    // exists, which is not the same start as a missing one.
    QByteArray SaveOver(const QByteArray& previous, const CSettings& settings)
    {
        WriteAll(FilePath(), previous);
        EXPECT_TRUE(CSettingsFile::Save(FilePath(), settings));
        return ReadAll(FilePath());
    }

    // Removes the folder and its contents when the fixture is destroyed at the end of each test.
    QTemporaryDir m_dir;
};

// Starts from a default CSettings, so fields that the change does not touch are compared with
// their defaults as well.
CSettings With(const std::function<void(CSettings&)>& change)
{
    CSettings settings;
    change(settings);
    return settings;
}

// ---------------------------------------------------------------------------------------------
// Loading.

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults)
{
    // The values stand in field order: play mode, volume, last song, LastSongFunctional, AutoRun,
    // Animated, delays. TagTitles comes last and is left to its default. Writing the numbers out
    // pins the defaults themselves, which a comparison with CSettings() would not.
    const CSettings expected{0, 300, QString(), false, false, false, 0};
    EXPECT_EQ(CSettingsFile::Load(FilePath()), expected);
    EXPECT_EQ(LoadText(""), expected);
    // The same key names in another section must not be taken for settings.
    EXPECT_EQ(LoadText("[other]\nMod=3\nVolume=10\n"), expected);
}

struct LoadCase
{
    // One "key=value" without section header or line end; the loop adds both.
    QByteArray line;
    CSettings expected;
};

// The cut comes before the conversion. Mod keeps one character, so "12" reads as 1 and "-3" as
// "-", which gives 0. Delays keeps five, so 123456 reads as 12345, and -5 wraps to 4294967291,
// which is 2^32 - 5. Volume is held between 0 and 1000, and an empty value gives 0, not the
// default 300. A flag is true for exactly "1": "01" and "1x" are both false.
TEST_F(SettingsFileTest, ValuesAreCutToTheirLengthThenConverted)
{
    // 300 characters of one byte each, so the cut at 259 bytes is also a cut at 259 characters.
    const QString song300 = "/" + QString(299, QLatin1Char('s'));
    // Two bytes and then 100 characters of three bytes each, 302 in all. The cut at 259 leaves 257
    // bytes after "/a": 85 whole characters and two bytes of the next.
    const QByteArray longChinese = "/a" + QStringLiteral("青").repeated(100).toUtf8();
    const std::vector<LoadCase> cases = {
        {"Mod=3", With([](CSettings& s) { s.nPlayMode = 3; })},
        {"Mod=12", With([](CSettings& s) { s.nPlayMode = 1; })},
        {"Mod=x", With([](CSettings& s) { s.nPlayMode = 0; })},
        {"Mod=-3", With([](CSettings& s) { s.nPlayMode = 0; })},
        {"Mod=9", With([](CSettings& s) { s.nPlayMode = 9; })},
        {"Volume=750", With([](CSettings& s) { s.nVolume = 750; })},
        {"Volume=2000", With([](CSettings& s) { s.nVolume = 1000; })},
        {"Volume=123456", With([](CSettings& s) { s.nVolume = 1000; })},
        {"Volume=-5", With([](CSettings& s) { s.nVolume = 0; })},
        {"Volume=", With([](CSettings& s) { s.nVolume = 0; })},
        {"Volume=42abc", With([](CSettings& s) { s.nVolume = 42; })},
        {"Delays=10000", With([](CSettings& s) { s.nDelays = 10000; })},
        {"Delays=123456", With([](CSettings& s) { s.nDelays = 12345; })},
        {"Delays=50", With([](CSettings& s) { s.nDelays = 50; })},
        {"Delays=-5", With([](CSettings& s) { s.nDelays = 4294967291u; })},
        {"AutoRun=1", With([](CSettings& s) { s.bAutoRun = true; })},
        {"AutoRun=01", With([](CSettings& s) { s.bAutoRun = false; })},
        {"AutoRun=yes", With([](CSettings& s) { s.bAutoRun = false; })},
        {"AutoRun=2", With([](CSettings& s) { s.bAutoRun = false; })},
        {"AutoRun=1x", With([](CSettings& s) { s.bAutoRun = false; })},
        {"LastSongFunctional=1", With([](CSettings& s) { s.bLastSongFunctional = true; })},
        {"LastSongFunctional=true", With([](CSettings& s) { s.bLastSongFunctional = false; })},
        {"Animated=1", With([](CSettings& s) { s.bAnimated = true; })},
        {"Animated=0", With([](CSettings& s) { s.bAnimated = false; })},
        {"TagTitles=1", With([](CSettings& s) { s.bTagTitles = true; })},
        {"TagTitles=yes", With([](CSettings& s) { s.bTagTitles = false; })},
        {"LastSong=/音乐/歌曲.mp3",
         With([](CSettings& s) { s.strLastSong = QString::fromUtf8("/音乐/歌曲.mp3"); })},
        {"LastSong=" + QFile::encodeName(song300),
         With([&](CSettings& s) { s.strLastSong = song300.left(259); })},
        {"LastSong=/\xC7\xE0\xBB\xA8\xB4\xC9.mp3", With([](CSettings& s) {
             // These bytes are not valid UTF-8, so the expected path goes through
             // FileName::Decode, as a file name with such bytes would.
             s.strLastSong = FileName::Decode("/\xC7\xE0\xBB\xA8\xB4\xC9.mp3");
         })},
        // The cut at 259 bytes splits a character; its first bytes are kept as bytes.
        {"LastSong=" + longChinese,
         With([&](CSettings& s) { s.strLastSong = FileName::Decode(longChinese.left(259)); })},
    };
    for (const auto& c : cases) {
        // All cases fail on the same line below, so the trace is what tells them apart.
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(LoadText("[configuration]\n" + c.line + "\n"), c.expected);
    }
}

TEST_F(SettingsFileTest, SectionAndKeyNamesIgnoreCase)
{
    const CSettings loaded = LoadText("[Configuration]\nmod=2\nVOLUME=640\nanimated=1\n");
    EXPECT_EQ(loaded, With([](CSettings& s) {
                  s.nPlayMode = 2;
                  s.nVolume = 640;
                  s.bAnimated = true;
              }));
}

TEST_F(SettingsFileTest, BinaryGarbageGivesTheDefaultsAndCanBeSavedOver)
{
    QByteArray garbage;
    // The step 7919 is odd, so the bytes run through all 256 values before repeating, 16 times in
    // 4096 bytes. Zero bytes, line breaks and "=" are therefore all among them.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    EXPECT_EQ(LoadText(garbage), CSettings());

    const CSettings settings = With([](CSettings& s) {
        s.nPlayMode = 2;
        s.nDelays = 500;
    });
    // The returned bytes are not looked at: what remains of the garbage is left open, as long as
    // the settings load again.
    SaveOver(garbage, settings);
    EXPECT_EQ(CSettingsFile::Load(FilePath()), settings);
}

// ---------------------------------------------------------------------------------------------
// Saving.

TEST_F(SettingsFileTest, NewFileListsTheKeysInWriteOrder)
{
    const CSettings settings{3, 640, QString::fromUtf8("/音乐/歌.mp3"), true, false, true, 2500};
    ASSERT_TRUE(CSettingsFile::Save(FilePath(), settings));
    // The whole file is compared, so a byte order mark, a blank line or another key order would
    // fail here.
    EXPECT_EQ(ReadAll(FilePath()), QByteArray("[configuration]\n"
                                              "Mod=3\n"
                                              "Volume=640\n"
                                              "LastSong=/音乐/歌.mp3\n"
                                              "LastSongFunctional=1\n"
                                              "AutoRun=0\n"
                                              "Animated=1\n"
                                              "Delays=2500\n"
                                              "TagTitles=0\n"));
    EXPECT_EQ(CSettingsFile::Load(FilePath()), settings);
}

// The floor of 100 applies on saving only; a load accepts 50 as it stands.
TEST_F(SettingsFileTest, DelaysBelowOneHundredAreWrittenAsOneHundred)
{
    const std::vector<std::pair<quint32, QByteArray>> cases = {
        {0, "Delays=100\n"},
        {50, "Delays=100\n"},
        {99, "Delays=100\n"},
        {100, "Delays=100\n"},
        {10000, "Delays=10000\n"},
        {4294967291u, "Delays=-5\n"}, // -5 read back is huge unsigned, so it is not raised
    };
    for (const auto& [delays, line] : cases) {
        SCOPED_TRACE(delays);
        ASSERT_TRUE(
            CSettingsFile::Save(FilePath(), With([&](CSettings& s) { s.nDelays = delays; })));
        // The line breaks on both sides matter: without the last one, "Delays=100" would also be
        // found in "Delays=10000". From the second case on, the save finds the key already there
        // and has to replace its value.
        EXPECT_TRUE(ReadAll(FilePath()).contains("\n" + line)) << ReadAll(FilePath()).toStdString();
    }
}

TEST_F(SettingsFileTest, FlagsAreWrittenAsOneAndZero)
{
    const QByteArray text = SaveOver("", With([](CSettings& s) {
                                         s.bLastSongFunctional = true;
                                         s.bAutoRun = true;
                                         s.bAnimated = false;
                                     }));
    EXPECT_TRUE(text.contains("\nLastSongFunctional=1\nAutoRun=1\nAnimated=0\n")) << text.data();
}

TEST_F(SettingsFileTest, MissingKeysAreCompletedAndEverythingElseIsKept)
{
    const QByteArray previous = "; written by hand\n"
                                "[window]\n"
                                "x=10\n"
                                "[configuration]\n"
                                "Volume=500\n"
                                "Theme=dark\n"
                                "[more]\n"
                                "y=20\n";
    const CSettings settings{1, 800, QStringLiteral("/a.mp3"), false, true, true, 150};
    const QByteArray text = SaveOver(previous, settings);
    // Volume keeps its place and changes from 500 to 800, and Theme, which is no setting, stays.
    // The seven missing keys follow in write order inside their own section, before [more]. The
    // comment and the other sections keep their order; only the blank lines between them are new.
    EXPECT_EQ(text, QByteArray("; written by hand\n\n\n"
                               "[window]\n"
                               "x=10\n\n\n"
                               "[configuration]\n"
                               "Volume=800\n"
                               "Theme=dark\n"
                               "Mod=1\n"
                               "LastSong=/a.mp3\n"
                               "LastSongFunctional=0\n"
                               "AutoRun=1\n"
                               "Animated=1\n"
                               "Delays=150\n"
                               "TagTitles=0\n\n\n"
                               "[more]\n"
                               "y=20\n"));
    EXPECT_EQ(CSettingsFile::Load(FilePath()), settings);
}

// A mark at the very start of a file belongs to the file, and one further down belongs to a key.
// If a save moved such a key to the very start with nothing before it, the next reader would take
// its mark for the file's and the key would become "x".
TEST_F(SettingsFileTest, ByteOrderMarksSurviveASave)
{
    const CSettings settings{1, 800, QStringLiteral("/a.mp3"), false, true, true, 150};
    struct Case
    {
        const char* name;
        QByteArray previous;
        QByteArray key; // the other key, as it must read back
    };
    const Case cases[] = {
        // Saved by an editor that marks UTF-8 files: the mark is not part of the first key.
        {"marked file", "\xEF\xBB\xBFx=1\n", "x"},
        // A mark further down is part of its key, which a save writes first.
        {"mark inside", "junk\n\xEF\xBB\xBFx=1\n", "\xEF\xBB\xBFx"},
    };
    for (const Case& c : cases) {
        const QByteArray once = SaveOver(c.previous, settings);
        // Reads the saved bytes with SimpleIni itself, because CSettings does not show foreign
        // keys. The empty section name stands for keys before the first section header.
        CSimpleIniA ini;
        ini.LoadData(once.constData(), size_t(once.size()));
        EXPECT_STREQ(ini.GetValue("", c.key.constData(), "missing"), "1") << c.name;
        EXPECT_EQ(CSettingsFile::Load(FilePath()), settings) << c.name;
        // Saving the same settings over the result must change nothing, so marks neither pile up
        // nor get lost.
        EXPECT_EQ(SaveOver(once, settings), once) << c.name;
    }
}

TEST_F(SettingsFileTest, SongPathBeginningWithByteOrderMarksSurvivesEverySave)
{
    // Qt's own decoding drops one leading mark at each load.
    const QString marks(2, QChar(0xFEFF));
    CSettings settings;
    settings.strLastSong = marks + QStringLiteral("song.mp3");
    ASSERT_TRUE(CSettingsFile::Save(FilePath(), settings));
    // The loaded settings are saved next, not the original ones, so losses would add up: two
    // marks, then one, then none.
    const CSettings once = CSettingsFile::Load(FilePath());
    EXPECT_EQ(once.strLastSong, settings.strLastSong);
    ASSERT_TRUE(CSettingsFile::Save(FilePath(), once));
    EXPECT_EQ(CSettingsFile::Load(FilePath()).strLastSong, settings.strLastSong);
}

TEST_F(SettingsFileTest, SongPathThatIsNotUtf8IsWrittenAsItsBytes)
{
    const QByteArray gbk = "/\xD6\xDC\xBD\xDC\xC2\xD7/\xC7\xE0\xBB\xA8\xB4\xC9.mp3";
    CSettings settings;
    settings.strLastSong = FileName::Decode(gbk);
    // A save raises anything below 100, so the default 0 would come back as 100 and the comparison
    // of whole settings would fail.
    settings.nDelays = 100;
    const QByteArray once = SaveOver("", settings);
    EXPECT_TRUE(once.contains("\nLastSong=" + gbk + "\n")) << once.toStdString();
    EXPECT_EQ(CSettingsFile::Load(FilePath()), settings);
    EXPECT_EQ(SaveOver(once, CSettingsFile::Load(FilePath())), once);
}

// Written as it is, this path would put "Mod=3" on a line of its own, where a load could take it
// for the play mode.
TEST_F(SettingsFileTest, SongPathWithALineBreakCannotAddKeys)
{
    const QByteArray text = SaveOver("", With([](CSettings& s) {
                                         s.nPlayMode = 2;
                                         s.strLastSong = QStringLiteral("/a\nMod=3\r\nx.mp3");
                                     }));
    // The path is dropped as a whole, not cut at the break.
    EXPECT_TRUE(text.contains("\nLastSong=\n")) << text.data();
    EXPECT_FALSE(text.contains("Mod=3")) << text.data();
    EXPECT_EQ(CSettingsFile::Load(FilePath()).nPlayMode, 2);
}

// A track of an album image is remembered as the same track, however often it is saved; a
// plain path saved over it afterwards leaves the file as a plain path alone writes it.
TEST_F(SettingsFileTest, LastSongThatIsATrackSurvivesEverySave)
{
    const QString gbkImage = FileName::Decode("/\xD6\xDC/\xC7\xE0\xBB\xA8.ape");
    const struct
    {
        const char* name;
        CTrackEntry track;
    } cases[] = {
        {"beside", {QStringLiteral("/音乐/专辑.flac"), QStringLiteral("/音乐/专辑.cue"), 3}},
        {"inside", {QStringLiteral("/音乐/专辑.wv"), QStringLiteral("/音乐/专辑.wv"), 12}},
        {"not UTF-8", {gbkImage, QStringLiteral("/音乐/a=b.cue"), 105}},
    };
    // The delays are left at 0 here and are written as 100, the same value the cases below set, so
    // the files can differ only through the last song.
    const QByteArray plain = SaveOver("", With([](CSettings& s) { s.strLastSong = "/a.mp3"; }));
    for (const auto& c : cases) {
        const CSettings settings = With([&](CSettings& s) {
            s.strLastSong = c.track.ToEntry();
            s.nDelays = 100;
        });
        const QByteArray once = SaveOver("", settings);
        // The LastSong line holds the image path alone, yet the load below gives back the full
        // entry, so the rest of it has to be stored beside that line.
        EXPECT_TRUE(once.contains("\nLastSong=" + FileName::Encode(c.track.image) + "\n"))
            << c.name << once.toStdString();
        EXPECT_EQ(CSettingsFile::Load(FilePath()), settings) << c.name;
        EXPECT_EQ(SaveOver(once, CSettingsFile::Load(FilePath())), once) << c.name;
        // Anything left behind from the track would make the bytes differ from the plain file.
        EXPECT_EQ(SaveOver(once, With([](CSettings& s) { s.strLastSong = "/a.mp3"; })), plain)
            << c.name;
    }
}

// A regular file stands where the folder should be. Unlike missing permissions, this stops root as
// well, so the test needs no skip.
TEST_F(SettingsFileTest, SaveFailsWhenTheFolderCannotHoldTheFile)
{
    const QString blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
    WriteAll(blocker, "x");
    EXPECT_FALSE(CSettingsFile::Save(blocker + QStringLiteral("/lanxiu.ini"), CSettings()));
    EXPECT_EQ(ReadAll(blocker), QByteArray("x"));
}

TEST_F(SettingsFileTest, FailedSaveIsToldOnlyWhenTheFilesDiagnosticsAreOn)
{
    const QString blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
    WriteAll(blocker, "x");
    const QString path = blocker + QStringLiteral("/lanxiu.ini");
    FilesLogCapture capture;
    EXPECT_FALSE(CSettingsFile::Save(path, CSettings()));
    EXPECT_TRUE(FilesLogCapture::Lines().isEmpty());

    // Replaces the rules set before through this call and holds for the whole process.
    QLoggingCategory::setFilterRules(QStringLiteral("sonvira.files.info=true"));
    EXPECT_FALSE(CSettingsFile::Save(path, CSettings()));
    // ASSERT, since at(0) below needs a line to be there.
    ASSERT_EQ(FilesLogCapture::Lines().size(), 1);
    EXPECT_TRUE(FilesLogCapture::Lines().at(0).contains(path));
    // A save that works says nothing.
    EXPECT_TRUE(CSettingsFile::Save(FilePath(), CSettings()));
    EXPECT_EQ(FilesLogCapture::Lines().size(), 1);
}

TEST_F(SettingsFileTest, FailedSaveInReadOnlyFolderKeepsThePreviousFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind root";
    const QByteArray previous = "[configuration]\nMod=2\n";
    WriteAll(FilePath(), previous);
    // Without write permission no file can be created or renamed in the folder, while reading and
    // entering it still work.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);

    // The ini file itself is still writable, so this also shows that a save does not fall back to
    // overwriting it in place.
    EXPECT_FALSE(CSettingsFile::Save(FilePath(), CSettings()));

    // Given back before the checks, and so that the temporary folder can be emptied and removed.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadAll(FilePath()), previous);
    // No half-written helper file may stay beside the ini.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"lanxiu.ini"});
}

TEST_F(SettingsFileTest, FileThatCannotBeReadIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    const QByteArray previous = "[other]\nkeep=me\n";
    WriteAll(FilePath(), previous);
    // The folder stays writable, so replacing the file would be possible. A save that took the
    // unreadable file for an empty one would lose "keep=me".
    QFile::setPermissions(FilePath(), QFile::WriteOwner);

    EXPECT_FALSE(CSettingsFile::Save(FilePath(), CSettings()));

    // ReadAll needs the read permission back.
    QFile::setPermissions(FilePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadAll(FilePath()), previous);
}

} // namespace
