// Portable and installed copies: where settings, playlist, skins and the plug-in are found.
#include "platform/CProgramLocation.h"
#include "platform/EnvScope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Takes the write permission off a folder for the scope. Root ignores permissions, so a test
// run as root acts as an ordinary user meanwhile.
class ReadOnlyFolder
{
public:
    // The modes are changed before the user is, because an ordinary user could not change folders
    // owned by root. The temporary root is private to its owner, so it is opened to 0755 first;
    // otherwise the unprivileged user could not even reach the folder inside.
    ReadOnlyFolder(const QString& root, const QString& dir) : m_root(root), m_dir(dir)
    {
        ::chmod(QFile::encodeName(m_root).constData(), 0755);
        ::chmod(QFile::encodeName(m_dir).constData(), 0555);
        // Just the effective user changes. The real one stays root, which is what lets the
        // destructor switch back.
        if (::geteuid() == 0)
            m_droppedRoot = ::seteuid(kNobody) == 0;
    }
    ~ReadOnlyFolder()
    {
        // Root has to be regained before the modes can be restored. If that fails, the modes are
        // left as they are, since the chmod calls would fail too.
        if (m_droppedRoot && ::seteuid(0) != 0)
            return;
        ::chmod(QFile::encodeName(m_dir).constData(), 0755);
        ::chmod(QFile::encodeName(m_root).constData(), 0700);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    QString m_root;
    QString m_dir;
    // Stays false when the test was not started as root or the switch failed, so the destructor
    // does not try to regain something it never gave up.
    bool m_droppedRoot = false;
};

// Gives each test a temporary tree and points the XDG variables into it, away from the real
// configuration and any skins on the machine. Members are built in the order declared and both
// variables use root's path, so root has to stay first.
class ProgramLocationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    QString Path(const QString& relative) const { return QDir(root.path()).filePath(relative); }
    QString MakeDir(const QString& relative) const
    {
        const QString path = Path(relative);
        QDir().mkpath(path);
        return path;
    }

    QTemporaryDir root;
    EnvScope config{"XDG_CONFIG_HOME", Path(QStringLiteral("config"))};
    EnvScope data{"XDG_DATA_DIRS", Path(QStringLiteral("nothing-here"))};
};
} // namespace

TEST_F(ProgramLocationTest, AWritableFolderOfItsOwnIsPortable)
{
    const QString exeDir = MakeDir(QStringLiteral("player"));
    MakeDir(QStringLiteral("player/Skin"));
    const CProgramLocation location = CProgramLocation::ForExecutableDir(exeDir);
    EXPECT_FALSE(location.IsInstalled());
    EXPECT_EQ(location.DataDir(), exeDir);
    EXPECT_EQ(location.SkinDir(), QDir(exeDir).filePath(QStringLiteral("Skin")));
    // value(0) gives an empty string on an empty list, so a missing entry fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(location.PluginDirs().value(0), exeDir);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("config/sonvira"))))
        << "a portable copy leaves the user's configuration alone";
    // The writing test leaves nothing behind.
    EXPECT_EQ(QDir(exeDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Skin")});
}

TEST_F(ProgramLocationTest, AnInstalledTreeKeepsUserFilesInTheConfigurationFolder)
{
    // Even where the bin folder can be written (an install into the user's own prefix).
    const QString exeDir = MakeDir(QStringLiteral("prefix/bin"));
    // The path comes from InstalledDataDir, so the test builds the tree exactly where the program
    // will look for it.
    const QString skins =
        MakeDir(CProgramLocation::InstalledDataDir(exeDir) + QStringLiteral("/Skin"));
    const CProgramLocation location = CProgramLocation::ForExecutableDir(exeDir);
    EXPECT_TRUE(location.IsInstalled());
    EXPECT_EQ(location.DataDir(), Path(QStringLiteral("config/sonvira")));
    EXPECT_TRUE(QFileInfo(location.DataDir()).isDir()) << "made, so the exit save can write";
    EXPECT_EQ(location.SkinDir(), skins);
    EXPECT_TRUE(skins.startsWith(Path(QStringLiteral("prefix/"))));
    ASSERT_EQ(location.PluginDirs().size(), 2);
    EXPECT_TRUE(location.PluginDirs().at(1).startsWith(Path(QStringLiteral("prefix/"))));
}

TEST_F(ProgramLocationTest, AFolderThatCannotBeWrittenIsInstalled)
{
    // Not even root can create a file in /proc.
    const QString shared = MakeDir(QStringLiteral("share/sonvira/Skin"));
    // Replaces the fixture's path to a missing folder with one that does hold skins.
    const EnvScope dataDirs("XDG_DATA_DIRS", Path(QStringLiteral("share")));
    const CProgramLocation location = CProgramLocation::ForExecutableDir(QStringLiteral("/proc"));
    EXPECT_TRUE(location.IsInstalled());
    EXPECT_EQ(location.DataDir(), Path(QStringLiteral("config/sonvira")));
    EXPECT_EQ(location.SkinDir(), shared) << "found among the desktop's data folders";
}

TEST_F(ProgramLocationTest, AReadOnlyCopyKeepsReadingItsOwnSkins)
{
    // A copy on a read-only medium, its Skin folder beside it and no installed tree.
    const QString exeDir = MakeDir(QStringLiteral("medium/player"));
    const QString skins = MakeDir(QStringLiteral("medium/player/Skin"));
    // Declared outside the block so that just the lookup runs with the folder read-only and the
    // user switched; the checks come after both are restored.
    CProgramLocation location;
    {
        const ReadOnlyFolder readOnly(root.path(), exeDir);
        location = CProgramLocation::ForExecutableDir(exeDir);
    }
    EXPECT_TRUE(location.IsInstalled());
    EXPECT_EQ(location.SkinDir(), skins);
}

TEST_F(ProgramLocationTest, CanWriteTriesForReal)
{
    EXPECT_TRUE(CProgramLocation::CanWrite(root.path()));
    EXPECT_FALSE(CProgramLocation::CanWrite(QStringLiteral("/proc")));
    // A folder that does not exist counts as one that cannot be written.
    EXPECT_FALSE(CProgramLocation::CanWrite(Path(QStringLiteral("missing"))));
}
