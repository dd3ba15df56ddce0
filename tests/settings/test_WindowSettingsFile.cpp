// The section "window" of lanxiu.ini, after the player's own section, which stays as it was.
#include "settings/CSettingsFile.h"
#include "settings/CWindowSettingsFile.h"
#include "support/TempDirTest.h"

// Stands in the global namespace, as CWindowSettings does, so that GoogleTest finds it.
static void PrintTo(const CWindowSettings& s, std::ostream* os)
{
    *os << "{Skin " << s.skin.toStdString() << ", placed " << s.bPlaced << " at " << s.nX << ","
        << s.nY << ", Position " << s.nPosition << "}";
}

namespace
{
class WindowSettingsFileTest : public TempDirTest
{
protected:
    QString Ini() const { return QDir(Dir()).filePath(QStringLiteral("lanxiu.ini")); }
};

TEST_F(WindowSettingsFileTest, ReadsBackWhatItWroteAfterTheConfigurationLeftAsItWas)
{
    EXPECT_EQ(CWindowSettingsFile::Load(Ini()), CWindowSettings());
    CSettings settings;
    settings.strLastSong = QStringLiteral("/音乐/青花瓷.mp3");
    ASSERT_TRUE(CSettingsFile::Save(Ini(), settings));
    const QByteArray configuration = Contents(Ini());
    // Later compared in place of settings, whose delays of 0 are written as 100 and so would not
    // compare equal after a load.
    const CSettings read = CSettingsFile::Load(Ini());

    const CWindowSettings state{QStringLiteral("longhorn.she"), 1, -8, 700, 123456};
    ASSERT_TRUE(CWindowSettingsFile::Save(Ini(), state));
    EXPECT_EQ(CWindowSettingsFile::Load(Ini()), state);
    const QByteArray both = Contents(Ini());
    EXPECT_TRUE(both.startsWith(configuration)) << both.constData();
    // Trimmed because the save puts blank lines between the sections.
    EXPECT_EQ(both.mid(configuration.size()).trimmed(),
              "[window]\nSkin=longhorn.she\nX=-8\nY=700\nPosition=123456");

    // The next exit saves the configuration first again: its section and order stay.
    ASSERT_TRUE(CSettingsFile::Save(Ini(), settings));
    ASSERT_TRUE(CWindowSettingsFile::Save(Ini(), CWindowSettings{}));
    const QByteArray again = Contents(Ini());
    EXPECT_TRUE(again.startsWith(configuration)) << again.constData();
    // Saving the default state takes out the earlier Skin, X and Y lines, while Position is
    // written even when it is 0.
    EXPECT_TRUE(again.endsWith("[window]\nPosition=0\n")) << again.constData();
    EXPECT_EQ(CSettingsFile::Load(Ini()), read);
}

TEST_F(WindowSettingsFileTest, OddValuesReadAsTheDefaults)
{
    // A skin name with path parts such as ".." is dropped. The place counts only when X and Y are
    // both numbers: X=5 alone, or X=a with Y=3, leaves the window unplaced with both at their
    // defaults. A negative position reads as 0.
    const std::pair<const char*, CWindowSettings> cases[] = {
        {"Skin=../../etc/passwd\nX=5\n", {}},
        {"Skin=..\nX=a\nY=3\nPosition=-4\n", {}},
        {"X=1\nY=2\nPosition=99\n", {QString(), 1, 1, 2, 99}},
    };
    for (const auto& [text, expected] : cases) {
        Write(QStringLiteral("lanxiu.ini"), QByteArray("[window]\n") + text);
        EXPECT_EQ(CWindowSettingsFile::Load(Ini()), expected) << text;
    }
}
} // namespace
