// The files the window reads at start-up (settings, playlist, skin and the images the skin
// names) as a FIFO or as a link to a device that never ends: the window starts and exits
// without waiting, starts from the defaults, and leaves the thing of that name alone.
#include "PlayerFixture.h"

#include "support/HangGuard.h"
#include "support/SonviraDlgTestSeam.h"

#include <QApplication>
#include <QSlider>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace
{
enum class Special {
    Fifo,
    ZeroLink,
};

struct Case
{
    const char* name;
    const char* file; // the name of the program folder taken by the special file
    const char* skin; // Skin/science.she, when the case needs one
    Special special;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class StartupFilesTest : public PlayerFixture, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        loadPlaylistLater = true;
        qApp->setStyleSheet(QString());
        QDir().mkpath(ProgramFile(QStringLiteral("Skin")));
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // A device like /dev/zero of the test's own: were the player to save over it, only the
    // test's folder would change.
    QString ZeroDevice()
    {
        const QString path = ProgramFile(QStringLiteral("zero-device"));
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
            return QString();
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly) || probe.read(4) != QByteArray(4, '\0'))
            return QString();
        return path;
    }

    static mode_t Type(const QString& path)
    {
        struct stat info
        {
        };
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
    }
};
} // namespace

TEST_P(StartupFilesTest, StartsAndExitsWithoutWaitingAndLeavesItAlone)
{
    const Case& c = GetParam();
    const QString special = ProgramFile(QString::fromLatin1(c.file));
    QString device;
    if (c.special == Special::Fifo) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(special).constData(), 0644), 0);
    } else {
        device = ZeroDevice();
        if (device.isEmpty())
            GTEST_SKIP() << "no device node can be made here";
        ASSERT_TRUE(QFile::link(device, special));
    }
    if (c.skin != nullptr) {
        QFile skin(ProgramFile(QStringLiteral("Skin/science.she")));
        ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
        skin.write(QString::fromLatin1(c.skin).arg(special).toUtf8());
    }

    {
        const HangGuard guard({special});
        CSonviraDlg& window = Start();
        window.grab(); // paints, so the skin's images are loaded
        window.Player().AwaitPlaylist();
        EXPECT_FALSE(guard.Fired()) << "start-up waited on " << c.file;
        EXPECT_TRUE(window.Player().Paths().isEmpty());
        EXPECT_EQ(Seam(window).m_volume->value(), 300) << "the default volume";
        if (c.skin != nullptr) {
            EXPECT_FALSE(qApp->styleSheet().contains(special)) << "Qt is not handed the name";
        }
        window.Player().SetPaths({QStringLiteral("/music/a.mp3")});
        dlg.reset();
        EXPECT_FALSE(guard.Fired()) << "the exit waited on " << c.file;
    }
    EXPECT_TRUE(prompts.messages.empty());
    if (c.special == Special::Fifo) {
        EXPECT_EQ(Type(special), mode_t(S_IFIFO)) << "not replaced";
    } else {
        EXPECT_EQ(QFileInfo(special).symLinkTarget(), device) << "not replaced";
        EXPECT_EQ(Type(device), mode_t(S_IFCHR)) << "not written over";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachFileAndKind, StartupFilesTest,
    ::testing::Values(Case{"SettingsFifo", "lanxiu.ini", nullptr, Special::Fifo},
                      Case{"SettingsZero", "lanxiu.ini", nullptr, Special::ZeroLink},
                      Case{"SkinFifo", "Skin/science.she", nullptr, Special::Fifo},
                      Case{"SkinZero", "Skin/science.she", nullptr, Special::ZeroLink},
                      Case{"PlaylistFifo", "Default.xpl", nullptr, Special::Fifo},
                      Case{"PlaylistZero", "Default.xpl", nullptr, Special::ZeroLink},
                      Case{"SkinImageFifo", "image.png",
                           "QDialog { background-image: url(\"%1\"); }", Special::Fifo},
                      Case{"SkinImageZero", "image.png", "QPushButton { image: url(%1); }",
                           Special::ZeroLink}),
    [](const ::testing::TestParamInfo<Case>& testInfo) {
        return std::string(testInfo.param.name);
    });

TEST_F(StartupFilesTest, ADamagedListIsNotBackedUpThroughALinkToADevice)
{
    const QString device = ZeroDevice();
    if (device.isEmpty())
        GTEST_SKIP() << "no device node can be made here";
    {
        QFile list(ProgramFile(QStringLiteral("Default.xpl")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // Two paths announced; the second ends early.
        list.write(QByteArray("\x02\x00\x00\x00\x03"
                              "abc\x09"
                              "trunc",
                              14));
    }
    const QString backup = ProgramFile(QStringLiteral("Default.xpl.bak"));
    ASSERT_TRUE(QFile::link(device, backup));
    loadPlaylistLater = false;
    CSonviraDlg& window = Start();
    EXPECT_EQ(window.Player().Paths(), QStringList{QStringLiteral("abc")});
    ASSERT_EQ(prompts.messages.size(), 1u) << "the damage is told";
    EXPECT_FALSE(prompts.messages[0].text.contains(backup)) << "no copy was kept";
    EXPECT_EQ(Type(device), mode_t(S_IFCHR)) << "not written over";
}
