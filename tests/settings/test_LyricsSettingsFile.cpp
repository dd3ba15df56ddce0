// The section "lyrics" of lanxiu.ini, beside the player's own section and the exit save of it.
#include "settings/CLyricsSettingsFile.h"
#include "settings/CSettingsFile.h"
#include "support/TempDirTest.h"

#include <QFileInfo>

// GoogleTest finds this by argument-dependent lookup, so it stays outside the anonymous namespace,
// beside the type it prints.
static void PrintTo(const CLyricsSettings& s, std::ostream* os)
{
    *os << "{Show " << s.bShow << ", placed " << s.bPlaced << " at " << s.nX << "," << s.nY
        << ", Size " << s.nSize << ", Locked " << s.bLocked << "}";
}

namespace
{
class LyricsSettingsFileTest : public TempDirTest
{
protected:
    QString Ini() const { return QDir(Dir()).filePath(QStringLiteral("lanxiu.ini")); }
};

TEST_F(LyricsSettingsFileTest, DefaultsWithoutAFile)
{
    EXPECT_EQ(CLyricsSettingsFile::Load(Ini()), CLyricsSettings());
    EXPECT_EQ(CLyricsSettings().nSize, CLyricsSettings::kDefaultSize);
    EXPECT_EQ(CLyricsSettings().bShow, 0);
}

TEST_F(LyricsSettingsFileTest, ReadsBackWhatItWrote)
{
    // In order: show, placed, X, Y, size, locked. The negative X is a valid place and must
    // survive.
    const CLyricsSettings state{1, 1, -20, 700, 44, 1};
    ASSERT_TRUE(CLyricsSettingsFile::Save(Ini(), state));
    EXPECT_EQ(CLyricsSettingsFile::Load(Ini()), state);
    // The placed flag has no key of its own: on loading it follows from a usable X and Y.
    EXPECT_EQ(Contents(Ini()), "[lyrics]\nShow=1\nX=-20\nY=700\nSize=44\nLocked=1\n");
    // Without a place, none is written and an old one goes.
    ASSERT_TRUE(CLyricsSettingsFile::Save(Ini(), CLyricsSettings{0, 0, 0, 0, 30, 0}));
    EXPECT_EQ(Contents(Ini()), "[lyrics]\nShow=0\nSize=30\nLocked=0\n");
}

struct ValueCase
{
    const char* text;
    CLyricsSettings expected;
};

// A class of its own, because GoogleTest wants one fixture class per test suite and the plain
// tests already use the base.
class LyricsSettingsValues : public LyricsSettingsFileTest,
                             public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(LyricsSettingsValues, ReadsOddValuesSafely)
{
    // The section header is added here, so the cases hold just the keys below it.
    Write(QStringLiteral("lanxiu.ini"), QByteArray("[lyrics]\n") + GetParam().text);
    EXPECT_EQ(CLyricsSettingsFile::Load(Ini()), GetParam().expected) << GetParam().text;
}

// A flag counts as set for "1" alone, so "yes" and "2" give 0. Numeric sizes are pulled to the
// nearest limit, whereas "big" gives the default 30. A place needs two valid coordinates: X=10
// without Y, or with Y=x, is dropped whole, and so is an X too large for an int. Blanks around a
// number do no harm, as in "X= 10 ".
const ValueCase kValues[] = {
    {"Show=1\n", {1, 0, 0, 0, 30, 0}},
    {"Show=yes\nLocked=2\n", {0, 0, 0, 0, 30, 0}},
    {"Size=4\n", {0, 0, 0, 0, CLyricsSettings::kSmallestSize, 0}},
    {"Size=4000\n", {0, 0, 0, 0, CLyricsSettings::kLargestSize, 0}},
    {"Size=big\n", {0, 0, 0, 0, 30, 0}},
    {"X=10\n", {0, 0, 0, 0, 30, 0}},
    {"X=10\nY=x\n", {0, 0, 0, 0, 30, 0}},
    {"X= 10 \nY=-5\n", {0, 1, 10, -5, 30, 0}},
    {"X=99999999999\nY=1\n", {0, 0, 0, 0, 30, 0}},
};

INSTANTIATE_TEST_SUITE_P(Values, LyricsSettingsValues, ::testing::ValuesIn(kValues));

TEST_F(LyricsSettingsFileTest, LeavesTheConfigurationSectionAndItsOrderAlone)
{
    // The exit save: the player's section first, then the lyrics.
    CSettings settings;
    settings.nPlayMode = 1;
    settings.strLastSong = QStringLiteral("/音乐/青花瓷.mp3");
    // A smaller interval would be written as 100, and the comparison at the end would fail.
    settings.nDelays = 100;
    ASSERT_TRUE(CSettingsFile::Save(Ini(), settings));
    const QByteArray configuration = Contents(Ini());
    ASSERT_TRUE(CLyricsSettingsFile::Save(Ini(), CLyricsSettings{1, 1, 5, 6, 32, 0}));
    const QByteArray both = Contents(Ini());
    // The player's section must remain byte for byte at the front after the lyrics are saved.
    EXPECT_TRUE(both.startsWith(configuration)) << both.constData();
    // Trimmed, because blank lines may separate the two sections.
    EXPECT_EQ(both.mid(configuration.size()).trimmed(),
              "[lyrics]\nShow=1\nX=5\nY=6\nSize=32\nLocked=0");
    // The next exit rewrites both in place.
    settings.nPlayMode = 3;
    ASSERT_TRUE(CSettingsFile::Save(Ini(), settings));
    ASSERT_TRUE(CLyricsSettingsFile::Save(Ini(), CLyricsSettings{0, 1, 5, 6, 32, 1}));
    const QByteArray again = Contents(Ini());
    // Volume=300 is the default, as the test never sets it.
    EXPECT_TRUE(again.startsWith("[configuration]\nMod=3\nVolume=300\nLastSong="))
        << again.constData();
    EXPECT_TRUE(again.endsWith("[lyrics]\nShow=0\nX=5\nY=6\nSize=32\nLocked=1\n"))
        << again.constData();
    EXPECT_EQ(CSettingsFile::Load(Ini()), settings);
}

TEST_F(LyricsSettingsFileTest, KeepsOtherSectionsAndComments)
{
    const QByteArray before = "; written by hand\n[mine]\na=1\n\n[lyrics]\nShow=0\nExtra=keep\n";
    Write(QStringLiteral("lanxiu.ini"), before);
    ASSERT_TRUE(CLyricsSettingsFile::Save(Ini(), CLyricsSettings{1, 0, 0, 0, 30, 0}));
    const QByteArray after = Contents(Ini());
    EXPECT_TRUE(after.startsWith("; written by hand\n")) << after.constData();
    EXPECT_TRUE(after.contains("[mine]\na=1\n")) << after.constData();
    // Show changes in its old position and the unknown key still follows it directly; the missing
    // Size and Locked must not come between them.
    EXPECT_TRUE(after.contains("Show=1\nExtra=keep\n")) << after.constData();
}

TEST_F(LyricsSettingsFileTest, WhatCannotBeReadIsNotReplaced)
{
    // A folder where the file should be reads as nothing, and must not be overwritten by the
    // lyrics' keys alone (as root, too, which reads every file).
    ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("lanxiu.ini")));
    // Save has to report the failure, not just leave the folder alone.
    EXPECT_FALSE(CLyricsSettingsFile::Save(Ini(), CLyricsSettings{1, 0, 0, 0, 30, 0}));
    EXPECT_TRUE(QFileInfo(Ini()).isDir());
    EXPECT_EQ(CLyricsSettingsFile::Load(Ini()), CLyricsSettings());
}
} // namespace
