/*
 * Takes the player window through start, exit and restart and checks what the program folder's
 * files carry across: settings, playlist and last song. A test either plants files before Start,
 * since the window reads them as it comes up, or changes a running window and lets Restart close
 * it and open the next. The state is then read through the player, the test seam and the files'
 * raw bytes. The recorded prompts span all windows of a test, so their count also shows that
 * nothing was said twice. A window reference taken before Restart is not used after it.
 */
#include "PlayerFixture.h"

#include "controls/CScrollStatic.h"
#include "playlist/CPlaylistFile.h"
#include "playlist/CTrackEntry.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>

namespace
{
// Adds raw access to the program folder, so that tests can plant damaged contents and compare
// files byte for byte.
class PersistenceTest : public PlayerFixture
{
protected:
    // Opening for writing empties an existing file, so a test can replace one between two starts.
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(ProgramFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file reads as empty, so comparing with contents that are not empty also proves
    // that the file exists.
    QByteArray ReadFile(const QString& name)
    {
        QFile file(ProgramFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
} // namespace

TEST_F(PersistenceTest, EverythingComesBackAfterARestart)
{
    CSonviraDlg& first = Start();
    // 30 is not kept as it is: the next window shows play mode 1 with the bar at 25.
    Seam(first).m_modeBar->setValue(30);
    first.OnModeBarScroll();
    Seam(first).m_volume->setValue(620);
    // Neither file needs to exist, as the list is stored without a look at the disk. The Chinese
    // name shows that the text encoding survives the round trip.
    first.Player().SetPaths({QStringLiteral("/music/一.mp3"), QStringLiteral("/music/two.wav")});
    ChangeSettings(first.Player(), [](CSettings& settings) {
        settings.strLastSong = QStringLiteral("/music/two.wav");
    });
    Seam(first).m_settings.bAnimated = false;
    Seam(first).m_settings.bAutoRun = false;
    // Above the lower limit of 100 that the next test meets, so it must come back unchanged.
    Seam(first).m_settings.nDelays = 250;

    CSonviraDlg& again = Restart();
    EXPECT_EQ(again.Player().PlayMode(), 1);
    EXPECT_EQ(Seam(again).m_modeBar->value(), 25);
    EXPECT_EQ(Seam(again).m_volume->value(), 620);
    // The slider counts in tenths of the number shown: 620 reads as 62.
    EXPECT_EQ(Seam(again).m_volumeLabel->text(), QStringLiteral("62"));
    EXPECT_EQ(again.Player().Paths(),
              (QStringList{QStringLiteral("/music/一.mp3"), QStringLiteral("/music/two.wav")}));
    EXPECT_EQ(Seam(again).m_listSongs->model()->rowCount(), 2);
    EXPECT_EQ(again.Player().LastSong(), QStringLiteral("/music/two.wav"));
    EXPECT_FALSE(Seam(again).m_settings.bAnimated);
    EXPECT_EQ(Seam(again).m_settings.nDelays, 250u);
    // The last song does not exist here, so an attempt to play it at the restart would have left a
    // message.
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PersistenceTest, ShortAnimationIntervalIsRaisedAtSave)
{
    CSonviraDlg& window = Start();
    // Set behind the window's back after the start, so the first window holds 5 until it exits;
    // the next one must find 100.
    Seam(window).m_settings.nDelays = 5;
    CSonviraDlg& again = Restart();
    EXPECT_EQ(Seam(again).m_settings.nDelays, 100u);
}

TEST_F(PersistenceTest, LastSongResumesAtStartUp)
{
    const QString song = TestMedia::Tone(QStringLiteral("wav"), 3.0);
    WriteFile(
        QStringLiteral("lanxiu.ini"),
        QStringLiteral("[configuration]\nLastSong=%1\nLastSongFunctional=1\n").arg(song).toUtf8());
    // Nothing is clicked after this: the start alone must open the device, name the song and set
    // the buttons and the timer.
    CSonviraDlg& window = Start();
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_TRUE(window.Player().Device().IsOpen());
    EXPECT_EQ(window.TitleText(), song);
    EXPECT_TRUE(Seam(window).m_pauseButton->isEnabled());
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("暂停"));
    EXPECT_TRUE(Seam(window).m_playbackTick.isActive());
}

// A track is remembered through the exit's save and plays again as that track, not its image.
TEST_F(PersistenceTest, ATrackOfAnAlbumImageResumesAtStartUpAsThatTrack)
{
    // The sheet names x.wav, which is not in the folder; the sound comes from the image path held
    // in the entry. Track 2 starts at 00:01:00, one second into the three of the tone, so there is
    // something left to play.
    const QString image = TestMedia::Tone(QStringLiteral("wav"), 3.0);
    const QString sheet = ProgramFile(QStringLiteral("专辑.cue"));
    WriteFile(QStringLiteral("专辑.cue"), "FILE \"x.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                          "TRACK 02 AUDIO\nTITLE \"双截棍\"\nINDEX 01 00:01:00\n");
    const QString track = CTrackEntry{image, sheet, 2}.ToEntry();
    CSonviraDlg& first = Start();
    // Changed in the running window and not written to the ini file, so the entry has to pass
    // through the save at exit.
    ChangeSettings(first.Player(), [&](CSettings& settings) {
        settings.strLastSong = track;
        settings.bLastSongFunctional = true;
    });
    CSonviraDlg& again = Restart();
    EXPECT_EQ(again.Player().LastSong(), track);
    EXPECT_TRUE(again.Player().IsPlaying());
    // The whole entry is compared; a fall back to the image would give the bare wav path.
    EXPECT_EQ(again.Player().CurrentPath(), track);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PersistenceTest, NoResumeWithoutTheSwitchOrWithoutASong)
{
    WriteFile(QStringLiteral("lanxiu.ini"),
              QByteArrayLiteral("[configuration]\nLastSong=/music/x.mp3\nLastSongFunctional=0\n"));
    CSonviraDlg& window = Start();
    EXPECT_FALSE(window.Player().IsPlaying());
    EXPECT_FALSE(Seam(window).m_pauseButton->isEnabled());
    CSonviraDlg& again = Restart();
    // With the switch off the song is not played, but its path is still kept over the restart.
    EXPECT_EQ(again.Player().LastSong(), QStringLiteral("/music/x.mp3"));

    WriteFile(QStringLiteral("lanxiu.ini"),
              QByteArrayLiteral("[configuration]\nLastSong=\nLastSongFunctional=1\n"));
    CSonviraDlg& third = Restart();
    EXPECT_FALSE(third.Player().IsPlaying());
    EXPECT_EQ(third.TitleText(), QStringLiteral("单击此处打开文件..."));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(PersistenceTest, AMissingLastSongShowsOneErrorAndTheWindowComesUpIdle)
{
    WriteFile(
        QStringLiteral("lanxiu.ini"),
        QByteArrayLiteral("[configuration]\nLastSong=/gone/away.mp3\nLastSongFunctional=1\n"));
    CSonviraDlg& window = Start();
    // Checked with ASSERT because the lines below index the first message.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("ERROR"));
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("away.mp3")));
    EXPECT_FALSE(window.Player().IsPlaying());
    EXPECT_FALSE(Seam(window).m_pauseButton->isEnabled());
    EXPECT_FALSE(Seam(window).m_playbackTick.isActive());
    // A failed resume does not forget the song, so it can be found again when the file is back.
    EXPECT_EQ(window.Player().LastSong(), QStringLiteral("/gone/away.mp3"));
}

TEST_F(PersistenceTest, ADamagedPlaylistKeepsItsCompletePathsAndABackup)
{
    QByteArray good =
        CPlaylistFile::Encode({QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")});
    QByteArray damaged = good;
    // The first byte belongs to the record count, which is 2 for this list. Reading must now run
    // into the end of the file after two complete records.
    damaged[0] = 3; // a third record that never comes
    WriteFile(QStringLiteral("Default.xpl"), damaged);

    CSonviraDlg& window = Start();
    EXPECT_EQ(window.Player().Paths(),
              (QStringList{QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")}));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(ProgramFile(QStringLiteral("Default.xpl"))));
    // The backup holds the bytes as they were found, so whatever the repair leaves out can still
    // be looked up.
    EXPECT_EQ(ReadFile(QStringLiteral("Default.xpl.bak")), damaged);

    // Changes the list, so the exit has three paths to save and the next start reads them back
    // from the repaired file.
    ASSERT_TRUE(window.Player().AppendIfNew(QStringLiteral("/music/c.mp3")));
    CSonviraDlg& again = Restart();
    EXPECT_EQ(prompts.messages.size(), 1u); // the repaired file says nothing any more
    EXPECT_EQ(again.Player().Paths().size(), 3);
    // The later save of a good list must not replace the backup of the damaged one.
    EXPECT_EQ(ReadFile(QStringLiteral("Default.xpl.bak")), damaged);
}

TEST_F(PersistenceTest, AProgramFolderThatCannotBeWrittenStartsAndExitsQuietly)
{
    // Nothing can be created in /proc, not even by root.
    programDirOverride = QStringLiteral("/proc");
    CSonviraDlg& window = Start();
    // Both the list and a setting are changed, so the exit has a reason to write either file.
    window.Player().SetPaths({QStringLiteral("/music/a.mp3")});
    Seam(window).m_settings.nDelays = 300;
    window.reject();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/Default.xpl")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/lanxiu.ini")));
}

TEST_F(PersistenceTest, TheStartRemovesTheTemporaryFilesOfAKilledSaveOnly)
{
    // Where a folder takes no unnamed files (FAT, network shares), a save killed part of the
    // way leaves its file beside ours under this name.
    const QStringList left{
        QStringLiteral("Default.xpl.QmZtRw"), QStringLiteral("lanxiu.ini.bXcVaa"),
        QStringLiteral("Default.xpl.bak.HgFdSa"), QStringLiteral("lyrics_offsets.txt.KjHgFd")};
    // Each differs from a leftover in one point: a digit in the ending, five letters, three
    // letters, and a base name that is not one of ours. The clean-up must match a known name plus
    // exactly six letters.
    const QStringList others{QStringLiteral("Default.xpl.Qm2tRw"),
                             QStringLiteral("lanxiu.ini.bXcVa"), QStringLiteral("lanxiu.ini.old"),
                             QStringLiteral("Other.xpl.QmZtRw")};
    WriteFile(QStringLiteral("Default.xpl"),
              CPlaylistFile::Encode({QStringLiteral("/music/a.mp3")}));
    for (const QString& name : left + others)
        WriteFile(name, QByteArray(5000, 'x'));

    CSonviraDlg& window = Start();
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(ProgramFile(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_EQ(ReadFile(name), QByteArray(5000, 'x')) << name.toStdString();
    // The real playlist shares its beginning with two of the removed files and must survive them.
    EXPECT_EQ(window.Player().Paths(), QStringList{QStringLiteral("/music/a.mp3")});
}

TEST_F(PersistenceTest, AWindowThatMayNotSaveSaysSoOnceAndLeavesTheFilesAlone)
{
    // Another player holds the folder: its files are read, never written.
    const QByteArray list = CPlaylistFile::Encode({QStringLiteral("/music/a.mp3")});
    WriteFile(QStringLiteral("Default.xpl"), list);
    WriteFile(QStringLiteral("lanxiu.ini"), "[configuration]\nVolume=620\n");
    // Both fixture values must be set before Start, which builds the window with them.
    saveFiles = false;
    filesNotice = QStringLiteral("另一个播放器正在使用这个文件夹。");
    CSonviraDlg& window = Start();
    EXPECT_TRUE(prompts.messages.empty()) << "not before the window is up";
    // The notice waits in the event queue, so it appears only once events are processed.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, filesNotice);
    EXPECT_EQ(Seam(window).m_volume->value(), 620);
    EXPECT_EQ(window.Player().Paths().size(), 1);
    // Volume and list both change, so a save at exit would show in either file.
    Seam(window).m_volume->setValue(100);
    window.Player().AppendIfNew(QStringLiteral("/music/b.mp3"));
    window.reject();
    // Gives a second notice, if one were queued at the exit, the chance to appear before the
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(ReadFile(QStringLiteral("Default.xpl")), list);
    EXPECT_EQ(ReadFile(QStringLiteral("lanxiu.ini")), "[configuration]\nVolume=620\n");
}
