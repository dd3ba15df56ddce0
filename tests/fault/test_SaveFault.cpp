// The exit save on a disk that fills up while the playlist and the settings are being written.
// Run through save_fault.sh, which mounts a small file system of its own and names it in
// SONVIRA_FAULT_DIR; the program folder lives there.
#include "app/PlayerFixture.h"

#include "platform/EnvScope.h"
#include "playlist/CPlaylistFile.h"
#include "settings/CAutoRun.h"
#include "settings/CConfDialog.h"
#include "support/SonviraDlgTestSeam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStorageInfo>

namespace
{
class SaveFaultTest : public PlayerFixture
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        programDirOverride = qEnvironmentVariable("SONVIRA_FAULT_DIR");
        if (programDirOverride.isEmpty())
            GTEST_SKIP() << "needs a small file system of its own: run it through save_fault.sh";
        // Each case starts on an empty file system (an ext2 image has its lost+found).
        for (const QFileInfo& entry : QDir(programDirOverride).entryInfoList(QDir::Files))
            QFile::remove(entry.filePath());
        QDir(FilePath(QStringLiteral("config"))).removeRecursively();
    }

    QString FilePath(const QString& name) const { return QDir(programDirOverride).filePath(name); }

    QByteArray Read(const QString& name) const
    {
        QFile file(FilePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    qint64 FreeBytes() const
    {
        QStorageInfo storage(programDirOverride);
        storage.refresh();
        return storage.bytesAvailable();
    }

    // Takes up all but about `leave` bytes of the file system with a file of its own.
    void FillDisk(qint64 leave)
    {
        QFile filler(FilePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Append));
        const QByteArray block(4096, 'f');
        while (FreeBytes() > leave) {
            if (filler.write(block) != block.size() || !filler.flush())
                break;
        }
    }

    // The exit save said, in one box, that neither file could be saved.
    void ExpectToldOfBoth(size_t boxes)
    {
        ASSERT_EQ(prompts.messages.size(), boxes);
        const FakePrompts::Shown& shown = prompts.messages.back();
        EXPECT_TRUE(shown.text.contains(QStringLiteral("未能保存"))) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.contains(QDir::toNativeSeparators(FilePath("Default.xpl"))));
        EXPECT_TRUE(shown.text.contains(QDir::toNativeSeparators(FilePath("lanxiu.ini"))));
        EXPECT_EQ(shown.icon, IPrompts::Icon::Warning);
    }

    static QStringList Paths(int count, const QString& folder)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(QStringLiteral("/home/听众/音乐/%1/第%2首 - 一首相当长的歌名.mp3")
                             .arg(folder)
                             .arg(i, 5, 10, QLatin1Char('0')));
        return paths;
    }
};

struct FullDiskCase
{
    const char* name;
    qint64 leave; // bytes left free when the window closes
};

class SaveFaultCases : public SaveFaultTest, public ::testing::WithParamInterface<FullDiskCase>
{
};

TEST_P(SaveFaultCases, TheFilesOfTheLastGoodSaveSurviveAndComeBackAtTheNextStart)
{
    // Settings that share their file with a large section of another program's, so that
    // rewriting the file needs more room than the full disk leaves.
    QByteArray ini = "[configuration]\n";
    ini += "[other]\n";
    for (int i = 0; i < 800; ++i)
        ini += "key" + QByteArray::number(i) + "=a value kept for some other program\n";
    Write(QStringLiteral("lanxiu.ini"), ini);

    // A first run saves with room to spare.
    const QStringList firstPaths = Paths(300, QStringLiteral("甲"));
    CSonviraDlg& first = Start();
    first.Player().SetPaths(firstPaths);
    Seam(first).m_modeBar->setValue(30);
    first.OnModeBarScroll();
    Seam(first).m_volume->setValue(620);
    ChangeSettings(first.Player(),
                   [&](CSettings& settings) { settings.strLastSong = firstPaths[7]; });
    first.Player().SetResumesLastSong(false);
    Seam(first).m_settings.nDelays = 250;
    dlg.reset();
    const QByteArray goodPlaylist = Read(QStringLiteral("Default.xpl"));
    const QByteArray goodSettings = Read(QStringLiteral("lanxiu.ini"));
    ASSERT_EQ(CPlaylistFile::Decode(goodPlaylist).paths, firstPaths);
    ASSERT_TRUE(goodSettings.contains("Volume=620"));

    // A second run changes everything, then the disk fills up before it exits.
    CSonviraDlg& second = Start();
    ASSERT_EQ(second.Player().Paths(), firstPaths);
    const QStringList secondPaths = Paths(3000, QStringLiteral("乙"));
    second.Player().SetPaths(secondPaths);
    Seam(second).m_modeBar->setValue(60);
    second.OnModeBarScroll();
    Seam(second).m_volume->setValue(100);
    ChangeSettings(second.Player(),
                   [&](CSettings& settings) { settings.strLastSong = secondPaths[1]; });
    Seam(second).m_settings.nDelays = 900;
    FillDisk(GetParam().leave);
    const qint64 free = FreeBytes();
    // Both files would start to be written and run out of room part of the way through.
    ASSERT_LT(free, CPlaylistFile::Encode(secondPaths).size());
    ASSERT_LT(free, goodSettings.size());
    dlg.reset();

    ExpectToldOfBoth(1);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(Read(QStringLiteral("Default.xpl")), goodPlaylist);
    EXPECT_EQ(Read(QStringLiteral("lanxiu.ini")), goodSettings);
    // No half-written file is left behind to take up the little room there is.
    EXPECT_EQ(QDir(programDirOverride).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Default.xpl"), QStringLiteral("filler"),
                           QStringLiteral("lanxiu.ini")}));
    EXPECT_GE(FreeBytes(), free);

    // The next start, on the still full disk, has everything of the last good save.
    CSonviraDlg& third = Start();
    EXPECT_EQ(third.Player().Paths(), firstPaths);
    EXPECT_EQ(third.Player().PlayMode(), 1);
    EXPECT_EQ(Seam(third).m_modeBar->value(), 25);
    EXPECT_EQ(Seam(third).m_volume->value(), 620);
    EXPECT_EQ(third.Player().LastSong(), firstPaths[7]);
    EXPECT_EQ(Seam(third).m_settings.nDelays, 250u);
    dlg.reset();
    // Its own exit save finds the disk full again.
    ExpectToldOfBoth(2);
    EXPECT_EQ(Read(QStringLiteral("Default.xpl")), goodPlaylist);
    EXPECT_EQ(Read(QStringLiteral("lanxiu.ini")), goodSettings);
}

INSTANTIATE_TEST_SUITE_P(Disk, SaveFaultCases,
                         ::testing::Values(FullDiskCase{"NoRoomAtAll", 0},
                                           FullDiskCase{"RoomForAFewBlocks", 12 * 1024}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Saves that fit the save's 16 KiB buffer fail only when the buffer is written out; the files
// of the last good save must survive those too.
struct SmallSaveCase
{
    const char* name;
    int songs;             // in the playlist, about 70 bytes each
    int otherSectionBytes; // of a section of the user's own in the settings file
};

class SmallSaveCases : public SaveFaultTest, public ::testing::WithParamInterface<SmallSaveCase>
{
};

TEST_P(SmallSaveCases, AFullDiskKeepsTheLastGoodFilesAndTheUserIsTold)
{
    QByteArray ini = "[configuration]\n[mine]\n";
    for (int i = 0; ini.size() < GetParam().otherSectionBytes; ++i)
        ini += "key" + QByteArray::number(i) + "=kept for the user\n";
    Write(QStringLiteral("lanxiu.ini"), ini);

    const QStringList firstPaths = Paths(GetParam().songs, QStringLiteral("甲"));
    CSonviraDlg& first = Start();
    first.Player().SetPaths(firstPaths);
    Seam(first).m_volume->setValue(620);
    dlg.reset();
    ASSERT_TRUE(prompts.messages.empty());
    const QByteArray goodPlaylist = Read(QStringLiteral("Default.xpl"));
    const QByteArray goodSettings = Read(QStringLiteral("lanxiu.ini"));
    ASSERT_EQ(CPlaylistFile::Decode(goodPlaylist).paths, firstPaths);
    ASSERT_TRUE(goodSettings.contains("Volume=620"));
    ASSERT_TRUE(goodSettings.contains("[mine]"));

    CSonviraDlg& second = Start();
    const QStringList secondPaths = Paths(GetParam().songs, QStringLiteral("乙"));
    second.Player().SetPaths(secondPaths);
    Seam(second).m_volume->setValue(100);
    ASSERT_LT(CPlaylistFile::Encode(secondPaths).size(), 16 * 1024);
    ASSERT_LT(goodSettings.size(), 16 * 1024);
    FillDisk(0);
    dlg.reset();

    ExpectToldOfBoth(1);
    EXPECT_EQ(Read(QStringLiteral("Default.xpl")), goodPlaylist);
    EXPECT_EQ(Read(QStringLiteral("lanxiu.ini")), goodSettings);
    EXPECT_EQ(QDir(programDirOverride).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Default.xpl"), QStringLiteral("filler"),
                           QStringLiteral("lanxiu.ini")}));

    CSonviraDlg& third = Start();
    EXPECT_EQ(third.Player().Paths(), firstPaths);
    EXPECT_EQ(Seam(third).m_volume->value(), 620);
}

INSTANTIATE_TEST_SUITE_P(Disk, SmallSaveCases,
                         ::testing::Values(SmallSaveCase{"PlaylistAndSettingsOfAFewLines", 1, 0},
                                           SmallSaveCase{"PlaylistOfTenKilobytes", 150, 0},
                                           SmallSaveCase{"SettingsOfTenKilobytes", 1, 10 * 1024}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SaveFaultTest, AFullDiskLeavesTheAutostartEntryAsItWasAndTheBoxUnticked)
{
    const EnvScope configHome("XDG_CONFIG_HOME", FilePath(QStringLiteral("config")));
    const CAutoRun autoRun(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(autoRun.Write());
    const QString entryPath = autoRun.EntryPath();
    QFile entry(entryPath);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray good = entry.readAll();
    entry.close();
    ASSERT_FALSE(good.isEmpty());

    // The player believes it does not start with the session; the user ticks the box again.
    CSettings settings;
    settings.nDelays = 300;
    FillDisk(0);
    CConfDialog dialog(settings, prompts, autoRun);
    dialog.AutoRunCheck()->setChecked(true);
    dialog.findChild<QPushButton*>(QStringLiteral("applyButton"))->click();

    EXPECT_FALSE(dialog.Settings().bAutoRun);
    EXPECT_EQ(dialog.m_nAutoRunCheck, 0);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), good);
    EXPECT_EQ(QDir(CAutoRun::AutostartDir()).entryList(QDir::Files),
              QStringList{QFileInfo(entryPath).fileName()});
}
} // namespace
