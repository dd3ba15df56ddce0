// A portable copy in a folder it cannot write (a read-only medium, a folder of another user):
// it reads the list and settings beside it, saves to the configuration folder and says so once,
// and from then on reads what it saved there. Where nothing can be written, it says that.
#include "app/CFilesNotice.h"
#include "app/CSonviraDlg.h"
#include "platform/CFolderLock.h"
#include "platform/CProgramLocation.h"
#include "platform/EnvScope.h"
#include "playlist/CPlaylistFile.h"
#include "support/FakePrompts.h"
#include "support/ReadOnlyScope.h"
#include "support/SonviraDlgTestSeam.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace
{
class ReadOnlyCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing goes on without
        // the temporary folder.
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(m_exeDir);
        // The user's own configuration folder, which the user can write.
        QDir().mkpath(m_config);
        ::chmod(QFile::encodeName(m_config).constData(), 0777);
        const CPathList paths{QStringLiteral("/music/一.mp3"), QStringLiteral("/music/two.wav")};
        Write(Own(QStringLiteral("Default.xpl")), CPlaylistFile::Encode(paths));
        // The volume of 620 shows later that this file was the one read, and the [other] section
        // is there to be found again in the saved copy.
        Write(Own(QStringLiteral("lanxiu.ini")),
              "[configuration]\nVolume=620\n[other]\nKept=yes\n");
    }

    QString Own(const QString& name) const { return QDir(m_exeDir).filePath(name); }
    // An empty name gives the folder itself with a slash at its end, which the notice check cuts
    // off.
    QString Saved(const QString& name) const
    {
        return QDir(m_config).filePath(QStringLiteral("sonvira/") + name);
    }

    // A failed ASSERT_TRUE leaves only this helper, with the failure recorded; the caller carries
    // on.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same to the caller.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window as the program builds it for a copy in m_exeDir.
    std::unique_ptr<CSonviraDlg> Start()
    {
        const CProgramLocation location = CProgramLocation::ForExecutableDir(m_exeDir);
        // The lock is a local of Start, so it is gone when the function returns, while the window
        // lives on.
        const CFolderLock lock(location.DataDir());
        CSonviraOptions options;
        // The window is handed a pointer to the fixture's prompts; the tests keep their windows in
        // local variables, which end before the fixture does.
        options.prompts = &prompts;
        options.output = AudioOutputKind::Null;
        options.programDir = location.DataDir();
        options.originDir = location.OriginDir();
        options.skinDir = location.SkinDir();
        // Saving takes both a place that can be written and a lock that is not busy; either one
        // missing turns it off.
        options.saveFiles =
            location.GetStorage() != CProgramLocation::Storage::Nowhere && !lock.IsBusy();
        options.filesNotice = CFilesNotice::Text(location, lock.IsBusy());
        auto window = std::make_unique<CSonviraDlg>(options);
        QCoreApplication::processEvents(); // the notice comes once the window is up
        return window;
    }

    // The order of these members matters: the paths are built from m_root, and the environment
    // scopes from the paths. Destruction runs the other way, so the scopes end before the folder
    // is removed.
    QTemporaryDir m_root;
    const QString m_exeDir = QDir(m_root.path()).filePath(QStringLiteral("medium/player"));
    const QString m_config = QDir(m_root.path()).filePath(QStringLiteral("config"));
    const EnvScope m_configHome{"XDG_CONFIG_HOME", m_config};
    // Points at a folder that is not created here, so data installed on the machine cannot affect
    // the result.
    const EnvScope m_dataDirs{"XDG_DATA_DIRS",
                              QDir(m_root.path()).filePath(QStringLiteral("nothing-here"))};
    FakePrompts prompts;
};
} // namespace

TEST_F(ReadOnlyCopyTest, ReadsItsOwnFilesSavesToTheConfigurationFolderAndSaysSoOnce)
{
    // Both files are kept as they were before the run, to show at the end that the program left
    // them alone.
    const QByteArray ownList = Read(Own(QStringLiteral("Default.xpl")));
    const QByteArray ownIni = Read(Own(QStringLiteral("lanxiu.ini")));
    {
        const ReadOnlyScope readOnly(m_root.path(), m_exeDir);
        {
            // The inner block destroys the window before the saved files are read, so the checks
            // after it see what its exit wrote.
            const std::unique_ptr<CSonviraDlg> window = Start();
            EXPECT_EQ(window->Player().Paths(), (QStringList{QStringLiteral("/music/一.mp3"),
                                                             QStringLiteral("/music/two.wav")}));
            EXPECT_EQ(Seam(*window).m_volume->value(), 620);
            ASSERT_EQ(prompts.messages.size(), 1u);
            const QString text = prompts.messages[0].text;
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(m_exeDir))) << text.toStdString();
            // The notice must name the folder without its last slash, so the one that Saved adds
            // for an empty name is chopped off.
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(Saved(QString()).chopped(1))))
                << text.toStdString();
            Seam(*window).m_volume->setValue(400);
            // Added to the two songs read from the program's own list, this makes the three
            // expected in the saved one.
            window->Player().AppendIfNew(QStringLiteral("/music/三.mp3"));
        }
        EXPECT_EQ(CPlaylistFile::Load(Saved(QStringLiteral("Default.xpl"))).paths.size(), 3);
        const QByteArray saved = Read(Saved(QStringLiteral("lanxiu.ini")));
        EXPECT_TRUE(saved.contains("Volume=400")) << saved.toStdString();
        EXPECT_TRUE(saved.contains("Kept=yes")) << "what else the program's own file held";

        // The next start reads what was saved, and says nothing more.
        const std::unique_ptr<CSonviraDlg> again = Start();
        EXPECT_EQ(again->Player().Paths().size(), 3);
        // The program's own file still says 620, so 400 can only come from the saved copy.
        EXPECT_EQ(Seam(*again).m_volume->value(), 400);
        // Both windows share the same prompts, so a second notice would make this 2.
        EXPECT_EQ(prompts.messages.size(), 1u);
    }
    // Compared byte for byte once the folder is writable again and both windows are gone.
    EXPECT_EQ(Read(Own(QStringLiteral("Default.xpl"))), ownList);
    EXPECT_EQ(Read(Own(QStringLiteral("lanxiu.ini"))), ownIni);
}

// With the configuration folder closed to writing as well, neither of the two places is left for
// saving.
TEST_F(ReadOnlyCopyTest, WhereNothingCanBeWrittenItSaysSo)
{
    ::chmod(QFile::encodeName(m_config).constData(), 0555);
    {
        const ReadOnlyScope readOnly(m_root.path(), m_exeDir);
        const std::unique_ptr<CSonviraDlg> window = Start();
        EXPECT_EQ(Seam(*window).m_volume->value(), 620) << "its own files are still read";
        ASSERT_EQ(prompts.messages.size(), 1u);
        const QString text = prompts.messages[0].text;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(m_exeDir))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("不会保存"))) << text.toStdString();
    }
    // Looked at after the window is destroyed, so its exit is covered too: not even the folder may
    // have been made.
    EXPECT_FALSE(QFileInfo::exists(Saved(QString())));
}
