// Portable and installed copies: where settings, playlist, skins and the plug-in are found.
#include "platform/CProgramLocation.h"
#include "platform/EnvScope.h"
#include "support/ReadOnlyScope.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Gives each test a temporary root and points XDG_CONFIG_HOME and XDG_DATA_DIRS below it, so the
// result depends on the tree the test builds and not on the user's own folders. Neither of the two
// is created here; a test that needs one makes it.
class ProgramLocationTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    QString Path(const QString& relative) const { return QDir(root.path()).filePath(relative); }
    QString MakeDir(const QString& relative) const
    {
        const QString path = Path(relative);
        // mkpath also makes missing parents and accepts a folder that is there already, so nested
        // paths can be named in one call and in any order.
        QDir().mkpath(path);
        return path;
    }

    // Must stay ahead of the two scopes: their initialisers call Path, which needs root built.
    // Destruction runs the other way, so the scopes end before the folder is removed.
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
    EXPECT_EQ(location.GetStorage(), CProgramLocation::Storage::Beside);
    EXPECT_EQ(location.OriginDir(), exeDir);
    EXPECT_EQ(location.DataDir(), exeDir);
    EXPECT_EQ(location.SkinDir(), QDir(exeDir).filePath(QStringLiteral("Skin")));
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison
    // instead of ending the program.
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
    // InstalledDataDir gives an absolute path, which QDir::filePath returns unchanged, so MakeDir
    // can take it although it otherwise gets paths relative to root.
    const QString skins =
        MakeDir(CProgramLocation::InstalledDataDir(exeDir) + QStringLiteral("/Skin"));
    const CProgramLocation location = CProgramLocation::ForExecutableDir(exeDir);
    EXPECT_TRUE(location.IsInstalled());
    EXPECT_EQ(location.DataDir(), Path(QStringLiteral("config/sonvira")));
    EXPECT_TRUE(QFileInfo(location.DataDir()).isDir()) << "made, so the exit save can write";
    EXPECT_EQ(location.SkinDir(), skins);
    EXPECT_TRUE(skins.startsWith(Path(QStringLiteral("prefix/"))));
    // Asserted, because at(1) below needs the second entry to exist.
    ASSERT_EQ(location.PluginDirs().size(), 2);
    EXPECT_TRUE(location.PluginDirs().at(1).startsWith(Path(QStringLiteral("prefix/"))));
}

TEST_F(ProgramLocationTest, AFolderThatCannotBeWrittenIsInstalled)
{
    // Not even root can create a file in /proc.
    const QString shared = MakeDir(QStringLiteral("share/sonvira/Skin"));
    // Replaces the fixture's value for this test. The Skin folder made above is the only one in
    // the tree, so it has to be found through this variable.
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
    // The user's own configuration folder, which the user can write.
    ::chmod(QFile::encodeName(MakeDir(QStringLiteral("config"))).constData(), 0777);
    // Declared outside the block so that the location is worked out while the folder is read-only
    // but checked after that scope has ended.
    CProgramLocation location;
    {
        const ReadOnlyScope readOnly(root.path(), exeDir);
        location = CProgramLocation::ForExecutableDir(exeDir);
    }
    EXPECT_TRUE(location.IsInstalled());
    EXPECT_EQ(location.SkinDir(), skins);
    // Reading and saving part ways here: OriginDir stays with the program while DataDir moves to
    // the configuration folder. In a portable copy the two are the same.
    EXPECT_EQ(location.GetStorage(), CProgramLocation::Storage::Fallback);
    EXPECT_EQ(location.DataDir(), Path(QStringLiteral("config/sonvira")));
    EXPECT_EQ(location.OriginDir(), exeDir) << "its own files are read";
}

TEST_F(ProgramLocationTest, EachFileIsReadFromWhereItWasSavedOnceItWas)
{
    // The choice is made file by file. Both names exist in origin but only lanxiu.ini is also in
    // dataDir, so that one is read from dataDir and Default.xpl still from origin.
    const QString dataDir = MakeDir(QStringLiteral("config/sonvira"));
    const QString origin = MakeDir(QStringLiteral("medium/player"));
    for (const QString& name : {QStringLiteral("lanxiu.ini"), QStringLiteral("Default.xpl")}) {
        QFile file(QDir(origin).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile saved(QDir(dataDir).filePath(QStringLiteral("lanxiu.ini")));
    // Opening for writing is enough to create the file. It stays empty, so the choice below rests
    // on its being there, not on its content.
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.close();

    EXPECT_EQ(CProgramLocation::ReadPath(dataDir, origin, QStringLiteral("lanxiu.ini")),
              QDir(dataDir).filePath(QStringLiteral("lanxiu.ini")))
        << "the copy saved wins";
    EXPECT_EQ(CProgramLocation::ReadPath(dataDir, origin, QStringLiteral("Default.xpl")),
              QDir(origin).filePath(QStringLiteral("Default.xpl")))
        << "nothing saved yet: the program's own";
    // With no origin there is no second place to look, so the path in dataDir comes back although
    // no such file exists yet.
    EXPECT_EQ(CProgramLocation::ReadPath(dataDir, QString(), QStringLiteral("Default.xpl")),
              QDir(dataDir).filePath(QStringLiteral("Default.xpl")))
        << "a copy that reads where it saves";
}

TEST_F(ProgramLocationTest, NeitherFolderWritableSavesNowhere)
{
    // Not even root can create a file in /proc, nor a folder below it.
    const EnvScope configHome("XDG_CONFIG_HOME", QStringLiteral("/proc/no-config"));
    // Both places fail: the program's folder is /proc, and the configuration folder would have to
    // be made below it.
    const CProgramLocation portable = CProgramLocation::ForExecutableDir(QStringLiteral("/proc"));
    EXPECT_EQ(portable.GetStorage(), CProgramLocation::Storage::Nowhere);
    EXPECT_EQ(portable.OriginDir(), QStringLiteral("/proc"));

    const QString exeDir = MakeDir(QStringLiteral("prefix/bin"));
    MakeDir(CProgramLocation::InstalledDataDir(exeDir) + QStringLiteral("/Skin"));
    const CProgramLocation installed = CProgramLocation::ForExecutableDir(exeDir);
    // The bin folder could be written here, but an installed tree does not turn to it for saving,
    // so a configuration folder that cannot be made leaves Nowhere.
    EXPECT_EQ(installed.GetStorage(), CProgramLocation::Storage::Nowhere);
    EXPECT_EQ(installed.OriginDir(), installed.DataDir());
}

TEST_F(ProgramLocationTest, CanWriteTriesForReal)
{
    // The three cases are a folder that takes a file, one that exists but refuses even root, and
    // one that is missing, which counts as not writable.
    EXPECT_TRUE(CProgramLocation::CanWrite(root.path()));
    EXPECT_FALSE(CProgramLocation::CanWrite(QStringLiteral("/proc")));
    EXPECT_FALSE(CProgramLocation::CanWrite(Path(QStringLiteral("missing"))));
}
