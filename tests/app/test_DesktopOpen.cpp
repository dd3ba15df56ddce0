// Files and folders from outside the window: the command line, a later start, a drop from a
// file manager; and a copy installed where its own folder cannot be written.
#include "PlayerFixture.h"

#include "desktop/CCommandLine.h"
#include "desktop/CDesktopIntegration.h"
#include "desktop/COpenableFiles.h"
#include "desktop/CPlaylistDropTarget.h"
#include "platform/CProgramLocation.h"
#include "platform/CSingleInstance.h"
#include "platform/EnvScope.h"
#include "platform/PrivateBus.h"
#include "player/CPathOpener.h"
#include "playlist/CPlaylistFile.h"
#include "playlist/CPlaylistModel.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

namespace
{
// The window's message for adding a song that is already listed. A drop gives it, while opening
// files from outside does not.
const QString kAlreadyListed = QStringLiteral("孩纸。这首歌已在播放列表里了哈。。");

class DesktopOpenTest : public PlayerFixture
{
protected:
    // One tone for each of two formats, of different lengths. Put copies them under whatever names
    // a test needs.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        a = TestMedia::Tone(QStringLiteral("wav"), 3.0, 440);
        b = TestMedia::Tone(QStringLiteral("mp3"), 2.0, 550);
    }

    // A copy of a tone under the test's own folder, at relative.
    QString Put(const QString& relative, const QString& tone)
    {
        const QString path = QDir(files.path()).filePath(relative);
        // QFile::copy does not create folders, so the parents are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile::copy(tone, path);
        return path;
    }

    // The count comes first because it shows that the last folder was reached: with several
    // folders, the end of one scan is not the end of them all. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE, since a fatal failure in here leaves only this function.
    void WaitForScans(CSonviraDlg& window, qsizetype expectedEntries)
    {
        TRY_EQ_WITHIN(window.Player().Paths().size(), expectedEntries, 10000);
        TRY_TRUE(!window.Player().IsScanRunning());
    }

    // Drags urls over the playlist view and lets go; true when the view took the drop.
    bool DropOnPlaylist(CSonviraDlg& window, const QList<QUrl>& urls)
    {
        // The events hold only a pointer to the data, so it has to outlive both of them.
        QMimeData mime;
        mime.setUrls(urls);
        // An item view receives its drags on the viewport, so the events go there and not to the
        // view.
        QWidget* viewport = Seam(window).m_listSongs->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime,
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        // Without an accepted enter the desktop would deliver no drop, so none is sent.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &mime,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        // All three actions are offered and only copy will do: after an accepted move, a file
        // manager could delete the user's files.
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }

    QTemporaryDir files;
    QString a;
    QString b;
};
} // namespace

TEST(CommandLine, TakesPathsAndFileUrlsOfThingsThatExist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The space and the Chinese characters are percent-encoded in the URL form below, so that
    // entry also checks the decoding.
    const QString song = QDir(dir.path()).filePath(QStringLiteral("澜岫 一.mp3"));
    // Opening for writing creates the empty file, and the temporary closes it at once. Existing is
    // all that is needed here.
    QFile(song).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("album"));
    const QString album = QDir(dir.path()).filePath(QStringLiteral("album"));

    // Seven arguments give four paths. The same song as a relative name, a path and a file URL is
    // kept three times, as the command line drops no duplicates, and "./album/" loses its dot and
    // slash. The missing file, the http URL and the empty string are left out.
    const CCommandLine line(
        {QStringLiteral("/usr/bin/sonvira"), QStringLiteral("澜岫 一.mp3"),
         QStringLiteral("./album/"), song, QUrl::fromLocalFile(song).toString(QUrl::FullyEncoded),
         QStringLiteral("missing.mp3"), QStringLiteral("http://host/x.mp3"), QString()},
        dir.path());
    EXPECT_EQ(line.Paths(), (QStringList{song, album, song, song}));
}

TEST(CommandLine, TheProgramItselfIsNoPath)
{
    EXPECT_TRUE(
        CCommandLine({QStringLiteral("/usr/bin/sonvira")}, QStringLiteral("/")).Paths().isEmpty());
    // Even the program's name may be missing, so it cannot simply be skipped.
    EXPECT_TRUE(CCommandLine({}, QStringLiteral("/")).Paths().isEmpty());
}

TEST_F(DesktopOpenTest, OpenedFilesJoinQuietlyAndTheFirstPlays)
{
    CSonviraDlg& window = Start();
    window.Player().SetPaths({b});
    window.FillList(window.Player().Paths());
    CPathOpener opener(window.Player());

    // The first file is already listed: it plays, and is not listed twice.
    opener.Open({b, a, a});
    EXPECT_EQ(window.Player().Paths(), (QStringList{b, a}));
    EXPECT_EQ(Seam(window).m_listModel->rowCount(), 2);
    EXPECT_TRUE(prompts.messages.empty()) << "opening what is listed is no mistake";
    EXPECT_EQ(window.Player().Device().GetPath(), b);
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_EQ(window.TitleText(), b);
    // The last song is recorded as soon as it is opened, not when it ends.
    EXPECT_EQ(window.Player().LastSong(), b);
}

TEST_F(DesktopOpenTest, OpenedFoldersAreScannedOneAfterAnother)
{
    const QString one = Put(QStringLiteral("one/x.mp3"), b);
    const QString deep = Put(QStringLiteral("one/sub/y.wav"), a);
    const QString two = Put(QStringLiteral("two/z.wav"), a);
    // It holds a real tone under a .txt name, so being left out shows that the name decides.
    Put(QStringLiteral("two/notes.txt"), a);
    CSonviraDlg& window = Start();
    CPathOpener opener(window.Player());

    opener.Open({QFileInfo(one).path(), QFileInfo(two).path()});
    EXPECT_FALSE(window.Player().Device().IsOpen()) << "only a named file starts playing";
    ASSERT_NO_FATAL_FAILURE(WaitForScans(window, 3));
    // Each folder in natural name order: "sub" before "x.mp3".
    EXPECT_EQ(window.Player().Paths(), (QStringList{deep, one, two}));
}

TEST_F(DesktopOpenTest, AStoppedScanTakesTheRestOfItsChainWithIt)
{
    const QString one = Put(QStringLiteral("one/x.mp3"), b);
    const QString two = Put(QStringLiteral("two/z.wav"), a);
    CSonviraDlg& window = Start();
    CPathOpener opener(window.Player());
    opener.Open({QFileInfo(one).path(), QFileInfo(two).path()});
    // The click below stops the scan only while one is running: the add button is the stop button
    // for that time.
    ASSERT_TRUE(window.Player().IsScanRunning());
    Seam(window).m_addButton->click(); // "停！"
    // Once the worker has ended, whatever it posted is in the queue, and is dropped.
    window.Player().StopScan();
    QCoreApplication::sendPostedEvents();
    // The user's own scan of another folder later: folder two stays out.
    const QString three = Put(QStringLiteral("three/w.wav"), a);
    // A new scan is the moment when a leftover of the stopped chain would show, by starting folder
    // two after it.
    ASSERT_TRUE(window.StartFolderScan(QFileInfo(three).path()));
    TRY_TRUE(!window.Player().IsScanRunning());
    // The end of that scan starts no other: a scan of folder two would be running now.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(window.Player().IsScanRunning());
    EXPECT_FALSE(window.Player().IsInPlaylist(two));
    EXPECT_TRUE(window.Player().IsInPlaylist(three));
}

TEST_F(DesktopOpenTest, DroppedFilesAreAddedAsTheAddFileCommandAddsThem)
{
    const QString listed = Put(QStringLiteral("listed.mp3"), b);
    // The capital extension, the space and the non-ASCII name must all get through the drop.
    const QString fresh = Put(QStringLiteral("新 歌.WAV"), a);
    const QString cover = Put(QStringLiteral("cover.jpg"), a);
    // A wav tone under a .wma name: the scan lists it by its name without needing a real WMA.
    const QString inFolder = Put(QStringLiteral("album/t.wma"), a);
    CSonviraDlg& window = Start();
    window.Player().SetPaths({listed});
    window.FillList(window.Player().Paths());
    CPathOpener opener(window.Player());
    CPlaylistDropTarget target(*Seam(window).m_listSongs, opener);

    // Of the four, the listed song is not added again, the picture is passed over, and the new
    // song and the folder's one song make three entries with what was there.
    ASSERT_TRUE(DropOnPlaylist(window, {QUrl::fromLocalFile(listed), QUrl::fromLocalFile(fresh),
                                        QUrl::fromLocalFile(cover),
                                        QUrl::fromLocalFile(QFileInfo(inFolder).path())}));
    // Added right after the drop was answered.
    ASSERT_NO_FATAL_FAILURE(WaitForScans(window, 3));
    EXPECT_EQ(window.Player().Paths(), (QStringList{listed, fresh, inFolder}));
    // One message only, for the listed song. The picture is left out without a word.
    ASSERT_EQ(prompts.messages.size(), size_t(1));
    EXPECT_EQ(prompts.messages.at(0).text, kAlreadyListed);
    EXPECT_FALSE(window.Player().Device().IsOpen()) << "a drop only adds";
}

TEST_F(DesktopOpenTest, DragsWithoutLocalFilesAreRefused)
{
    CSonviraDlg& window = Start();
    CPathOpener opener(window.Player());
    CPlaylistDropTarget target(*Seam(window).m_listSongs, opener);
    // It is a URL with a music file's name, but not a local file.
    EXPECT_FALSE(DropOnPlaylist(window, {QUrl(QStringLiteral("https://example.com/a.mp3"))}));

    QMimeData text;
    // Plain text that looks like a path is not a file: the data has to carry URLs.
    text.setText(QStringLiteral("/tmp/a.mp3"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Seam(window).m_listSongs->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // A drop adds its files after it is answered, so the queue is emptied before the list is
    // checked.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(window.Player().Paths().isEmpty());
}

TEST_F(DesktopOpenTest, ALaterStartHandsItsFilesToTheRunningWindow)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    CSonviraDlg& window = Start();
    // Each instance claims on a connection of its own. On a shared one the bus would see the same
    // owner asking twice, and not a second program.
    CSingleInstance first(bus.Connect(), std::make_shared<COpenableFiles>());
    ASSERT_EQ(first.Claim(), CSingleInstance::Role::First);
    CDesktopIntegration desktop(window, bus.Connect());
    // The link between the two parts: what a later start hands over goes to the desktop
    // integration, which shows the window and opens the paths.
    first.SetReceiver([&desktop](const QStringList& paths) { desktop.Activate(paths); });
    window.hide();
    Seam(window).m_bVisible = 0;

    CSingleInstance second(bus.Connect(), std::make_shared<COpenableFiles>());
    ASSERT_EQ(second.Claim(), CSingleInstance::Role::Second);
    // True means that the running instance took the paths. It opens them from its event loop,
    // hence the wait that follows.
    EXPECT_TRUE(second.HandOver({a}));
    TRY_EQ(window.Player().Paths(), QStringList{a});
    EXPECT_EQ(window.Player().Device().GetPath(), a);
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_TRUE(window.isVisible()) << "the window comes up from the tray";
    EXPECT_EQ(Seam(window).m_bVisible, 1);
}

TEST_F(DesktopOpenTest, AnInstalledCopyKeepsItsFilesInTheUsersConfiguration)
{
    // /proc cannot be written, not even by root: the program folder of an installed copy.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // This folder is not created here, so the files read at the end also show that it is made when
    // needed.
    const QString config = QDir(home.path()).filePath(QStringLiteral("config"));
    const QString shared = QDir(home.path()).filePath(QStringLiteral("share"));
    QDir().mkpath(shared + QStringLiteral("/sonvira/Skin"));
    // An unlikely colour, so that no other style sheet can match it by chance.
    const QString sheet = QStringLiteral("QDialog { background: rgb(1, 2, 3); }");
    {
        QFile skin(shared + QStringLiteral("/sonvira/Skin/science.she"));
        ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
        skin.write(sheet.toUtf8());
    }
    // The variables are set only while the location is worked out and restored when the lambda
    // returns. The location must therefore hold its folders from then on, not look them up again.
    const CProgramLocation location = [&] {
        const EnvScope configHome("XDG_CONFIG_HOME", config);
        const EnvScope dataDirs("XDG_DATA_DIRS", shared);
        return CProgramLocation::ForExecutableDir(QStringLiteral("/proc"));
    }();
    ASSERT_TRUE(location.IsInstalled());

    CSonviraOptions options;
    options.prompts = &prompts;
    options.output = AudioOutputKind::Null;
    options.programDir = location.DataDir();
    options.skinDir = location.SkinDir();
    options.pluginDirs = location.PluginDirs();
    // Emptied first, so that the sheet found below can only have been set by the window.
    qApp->setStyleSheet(QString());
    {
        // The block ends the window's life, and with it the playlist and the settings are written.
        // They can be read only after it.
        CSonviraDlg window(options);
        EXPECT_EQ(qApp->styleSheet(), sheet) << "the default skin from the installed data";
        window.Player().AddSingleFile(a);
        Seam(window).m_volume->setValue(420);
    }
    // The style sheet belongs to the whole application and would otherwise stay on for the tests
    // after this one.
    qApp->setStyleSheet(QString());
    const QString saved = config + QStringLiteral("/sonvira/");
    EXPECT_EQ(CPlaylistFile::Load(saved + QStringLiteral("Default.xpl")).paths, QStringList{a});
    QFile ini(saved + QStringLiteral("lanxiu.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Volume=420"));
}

TEST_F(DesktopOpenTest, AnOpenedOrDroppedPlaylistFileAddsItsSongs)
{
    const QString one = Put(QStringLiteral("专辑/一.wav"), a);
    const QString two = Put(QStringLiteral("专辑/二.mp3"), b);
    // The list lies beside the folder 专辑, because its relative entries are looked up from the
    // list's own folder.
    const QString list = QDir(files.path()).filePath(QStringLiteral("专辑.m3u"));
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One entry uses a slash and one a backslash, as lists written on Windows do. Both must
        // lead to the same folder, and the "#EXTM3U" line is not a song.
        file.write(QStringLiteral("#EXTM3U\n专辑/一.wav\n专辑\\二.mp3\n").toUtf8());
    }
    EXPECT_TRUE(COpenableFiles().CheckPath(list).IsAccepted());

    CSonviraDlg& window = Start();
    CPathOpener opener(window.Player());
    opener.Open({list});
    // The songs take the list file's place, in its order, and are there when Open returns. The
    // first of them plays, as a named file would.
    EXPECT_EQ(window.Player().Paths(), (QStringList{one, two}));
    EXPECT_EQ(window.Player().Device().GetPath(), one);

    // Emptied so that the drop adds both songs anew instead of finding them already listed.
    window.Player().ClearPaths();
    CPlaylistDropTarget target(*Seam(window).m_listSongs, opener);
    ASSERT_TRUE(DropOnPlaylist(window, {QUrl::fromLocalFile(list)}));
    // Waited for, unlike after Open, because a drop is answered before its files are added.
    TRY_EQ(window.Player().Paths(), (QStringList{one, two}));
}
