// The section "sound" of lanxiu.ini, beside the player's own section.
#include "settings/CSettingsFile.h"
#include "settings/CSoundSettingsFile.h"
#include "support/TempDirTest.h"

// Stands outside the unnamed namespace because GoogleTest finds it through the namespace of
// CSoundSettings. The first number after EqBands is the equalizer's preamp, as in the file.
static void PrintTo(const CSoundSettings& s, std::ostream* os)
{
    *os << "{ReplayGain " << s.nReplayGain << ", Preamp " << s.dPreamp << ", Equalizer "
        << s.bEqualizer << ", EqBands " << s.dEqPreamp;
    for (const double gain : s.arrEqBands)
        *os << "," << gain;
    *os << ", EqPreset " << s.strEqPreset.toStdString() << "}";
}

namespace
{
class SoundSettingsFileTest : public TempDirTest
{
protected:
    QString Ini() const { return QDir(Dir()).filePath(QStringLiteral("lanxiu.ini")); }
};

// Every value is within its range, with bands at both limits, -12 and 12, so a save and a load
// must return it unchanged.
CSoundSettings Sample()
{
    CSoundSettings settings;
    settings.nReplayGain = 3;
    settings.dPreamp = -4.5;
    settings.bEqualizer = 1;
    settings.dEqPreamp = -5.5;
    settings.arrEqBands = {7, 6, 4.5, 2.5, 1, 0, 0, -0.3, -12, 12};
    settings.strEqPreset = QStringLiteral("重低音");
    return settings;
}

TEST_F(SoundSettingsFileTest, DefaultsWithoutAFile)
{
    const CSoundSettings settings = CSoundSettingsFile::Load(Ini());
    EXPECT_EQ(settings, CSoundSettings());
    EXPECT_EQ(settings.nReplayGain, 0);
    EXPECT_EQ(settings.bEqualizer, 0);
}

TEST_F(SoundSettingsFileTest, ReadsBackWhatItWrote)
{
    ASSERT_TRUE(CSoundSettingsFile::Save(Ini(), Sample()));
    EXPECT_EQ(CSoundSettingsFile::Load(Ini()), Sample());
    // EqBands holds eleven numbers: the equalizer's preamp -5.5 first, then the ten bands.
    // Fractions such as -0.3 must be written short, without rounding digits.
    EXPECT_EQ(Contents(Ini()), "[sound]\nReplayGain=3\nPreamp=-4.5\nEqualizer=1\n"
                               "EqBands=-5.5,7,6,4.5,2.5,1,0,0,-0.3,-12,12\n"
                               "EqPreset=重低音\n");
}

// Two classes write to one file, each its own section. Either save must carry the other's section
// through unchanged.
TEST_F(SoundSettingsFileTest, LeavesTheConfigurationSectionAndItsOrderAlone)
{
    CSettings settings;
    settings.nPlayMode = 2;
    settings.strLastSong = QStringLiteral("/音乐/青花瓷.mp3");
    settings.nDelays = 100;
    ASSERT_TRUE(CSettingsFile::Save(Ini(), settings));
    const QByteArray configuration = Contents(Ini());
    ASSERT_TRUE(CSoundSettingsFile::Save(Ini(), Sample()));
    // Saved again in the order of the exit: the sections keep their places.
    ASSERT_TRUE(CSettingsFile::Save(Ini(), settings));
    ASSERT_TRUE(CSoundSettingsFile::Save(Ini(), Sample()));
    const QByteArray both = Contents(Ini());
    // The configuration text from before the first sound save must still open the file, byte for
    // byte, after both have saved twice.
    EXPECT_TRUE(both.startsWith(configuration)) << both.constData();
    EXPECT_TRUE(both.endsWith("EqPreset=重低音\n")) << both.constData();
    EXPECT_EQ(CSettingsFile::Load(Ini()), settings);
    EXPECT_EQ(CSoundSettingsFile::Load(Ini()), Sample());
}

struct ValueCase
{
    // The lines below the section header; the test adds "[sound]" itself.
    const char* text;
    CSoundSettings expected;
};

// Adds the parameter to the fixture, so each entry of kValues runs as a test of its own with its
// own folder.
class SoundSettingsValues : public SoundSettingsFileTest,
                            public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(SoundSettingsValues, ReadsOddValuesSafely)
{
    Write(QStringLiteral("lanxiu.ini"), QByteArray("[sound]\n") + GetParam().text);
    EXPECT_EQ(CSoundSettingsFile::Load(Ini()), GetParam().expected) << GetParam().text;
}

CSoundSettings With(int mode, double preamp, int equalizer)
{
    CSoundSettings settings;
    settings.nReplayGain = mode;
    settings.dPreamp = preamp;
    settings.bEqualizer = equalizer;
    return settings;
}

// The preamp here is the equalizer's, not the general one that With sets.
CSoundSettings Bands(double preamp, std::array<double, 10> bands)
{
    CSoundSettings settings;
    settings.dEqPreamp = preamp;
    settings.arrEqBands = bands;
    return settings;
}

// Numbers beyond the range are held at its ends, so Preamp=40 reads as 12 and a band of -20 as
// -12. Words and "nan" give 0. ReplayGain is not held at an end: 4 and -1 both read as 0. EqBands
// needs exactly eleven numbers, and one bad item discards the whole line, its preamp included.
const ValueCase kValues[] = {
    {"ReplayGain=2\nPreamp=+3\nEqualizer=1\n", With(2, 3.0, 1)},
    {"ReplayGain=4\nPreamp=loud\nEqualizer=yes\n", With(0, 0.0, 0)},
    {"ReplayGain=-1\nPreamp=40\n", With(0, 12.0, 0)},
    {"Preamp=-99\n", With(0, -12.0, 0)},
    {"Preamp=nan\n", With(0, 0.0, 0)},
    {"EqBands=1,2,3,4,5,6,7,8,9,10,11\n", Bands(1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
    {"EqBands= 0 , 20,-20,0,0,0,0,0,0,0,0\n", Bands(0, {12, -12, 0, 0, 0, 0, 0, 0, 0, 0})},
    // A line cut short, one too many or a word among the numbers: none of it.
    {"EqBands=1,2,3,4,5,6,7,8,9,10\n", CSoundSettings()},
    {"EqBands=1,2,3,4,5,6,7,8,9,10,11,12\n", CSoundSettings()},
    {"EqBands=1,2,3,4,x,6,7,8,9,10,11\n", CSoundSettings()},
};

INSTANTIATE_TEST_SUITE_P(Values, SoundSettingsValues, ::testing::ValuesIn(kValues));
} // namespace
