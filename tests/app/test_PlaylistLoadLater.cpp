// The program reads its playlist on a worker while the window is built. Whatever comes before
// the worker's report must meet the whole list: the exit save, the resume of the last song,
// paths handed over, and the user's first click.
#include "PlayerFixture.h"

#include "playlist/CPlaylistFile.h"
#include "playlist/CPlaylistModel.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{
class PlaylistLoadLaterTest : public PlayerFixture
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        loadPlaylistLater = true;
    }

    // Enough paths that a save of anything else shows in the file.
    static QStringList ManyPaths(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << QStringLiteral("/music/歌手 %1/%2 - 晴天.mp3").arg(i / 100).arg(i);
        return paths;
    }

    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(ProgramFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray ReadFile(const QString& name) const
    {
        QFile file(ProgramFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs the event loop until the worker's report has been taken.
    static bool WaitForLoad(CSonviraDlg& dlg)
    {
        return QTest::qWaitFor([&dlg] { return !dlg.Player().IsPlaylistPending(); }, 10000);
    }

    static int Rows(CSonviraDlg& dlg) { return Seam(dlg).m_listSongs->model()->rowCount(); }
    static QString Cell(CSonviraDlg& dlg, int row, int column)
    {
        return Seam(dlg).m_listSongs->model()->index(row, column).data().toString();
    }
};
} // namespace

TEST_F(PlaylistLoadLaterTest, TheListArrivesOnceTheEventLoopRuns)
{
    const QStringList paths = ManyPaths(3000);
    WriteFile(QStringLiteral("Default.xpl"), CPlaylistFile::Encode(paths));

    CSonviraDlg& window = Start();
    EXPECT_TRUE(window.Player().IsPlaylistPending());
    EXPECT_EQ(Rows(window), 0);

    ASSERT_TRUE(WaitForLoad(window));
    EXPECT_EQ(window.Player().Paths(), paths);
    EXPECT_EQ(window.Player().Paths().size(), 3000);
    ASSERT_EQ(Rows(window), 3000);
    EXPECT_EQ(Cell(window, 2999, CPlaylistModel::ColumnNumber), QStringLiteral("3000"));
    EXPECT_EQ(Cell(window, 2999, CPlaylistModel::ColumnPath), paths.last());
    EXPECT_TRUE(prompts.messages.empty());
}

// The exit save must write the list read, never the empty one of a load under way.
TEST_F(PlaylistLoadLaterTest, AnExitDuringTheLoadSavesTheFileAsItWas)
{
    const QByteArray bytes = CPlaylistFile::Encode(ManyPaths(3000));
    for (const bool byDone : {false, true}) {
        SCOPED_TRACE(byDone ? "closed by the window" : "window destroyed");
        WriteFile(QStringLiteral("Default.xpl"), bytes);
        CSonviraDlg& window = Start();
        ASSERT_TRUE(window.Player().IsPlaylistPending());
        if (byDone)
            window.done(0);
        dlg.reset();
        EXPECT_EQ(ReadFile(QStringLiteral("Default.xpl")), bytes);
    }
}

TEST_F(PlaylistLoadLaterTest, TheLastSongResumesOnceTheListIsIn)
{
    const QString song = TestMedia::Tone(QStringLiteral("wav"), 3.0);
    QStringList paths = ManyPaths(500);
    paths.insert(250, song);
    WriteFile(QStringLiteral("Default.xpl"), CPlaylistFile::Encode(paths));
    WriteFile(
        QStringLiteral("lanxiu.ini"),
        QStringLiteral("[configuration]\nLastSong=%1\nLastSongFunctional=1\n").arg(song).toUtf8());

    CSonviraDlg& window = Start();
    EXPECT_FALSE(window.Player().Device().IsOpen());
    ASSERT_TRUE(WaitForLoad(window));
    EXPECT_TRUE(window.Player().Device().IsOpen());
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_EQ(window.TitleText(), song);
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("暂停"));
    EXPECT_EQ(window.Player().Paths(), paths);
    // The song playing is marked.
    EXPECT_EQ(Cell(window, 250, CPlaylistModel::ColumnNumber), QStringLiteral("▶ 251"));
}

// An exit before the list is in takes the list for its save; the last song stays unplayed and
// is still the one to resume next time.
TEST_F(PlaylistLoadLaterTest, AnExitDuringTheLoadDoesNotStartTheLastSong)
{
    const QString song = TestMedia::Tone(QStringLiteral("wav"), 3.0);
    const QStringList paths = ManyPaths(500) << song;
    WriteFile(QStringLiteral("Default.xpl"), CPlaylistFile::Encode(paths));
    WriteFile(
        QStringLiteral("lanxiu.ini"),
        QStringLiteral("[configuration]\nLastSong=%1\nLastSongFunctional=1\n").arg(song).toUtf8());

    CSonviraDlg& window = Start();
    ASSERT_TRUE(window.Player().IsPlaylistPending());
    window.done(0);
    EXPECT_FALSE(window.Player().IsPlaylistPending());
    EXPECT_FALSE(window.Player().Device().IsOpen());
    EXPECT_FALSE(window.Player().IsPlaying());

    dlg.reset();
    EXPECT_EQ(CPlaylistFile::Load(ProgramFile(QStringLiteral("Default.xpl"))).paths, paths);
    EXPECT_TRUE(ReadFile(QStringLiteral("lanxiu.ini")).contains(("LastSong=" + song).toUtf8()));
}

// A file from the command line or a second instance lands after the list, not in its place.
TEST_F(PlaylistLoadLaterTest, PathsHandedOverDuringTheLoadFollowTheList)
{
    const QStringList paths = ManyPaths(2000);
    WriteFile(QStringLiteral("Default.xpl"), CPlaylistFile::Encode(paths));
    const QString handed = QStringLiteral("/elsewhere/new.mp3");

    CSonviraDlg& window = Start();
    window.Player().AppendPaths({handed, paths.first()});
    EXPECT_FALSE(window.Player().IsPlaylistPending());
    ASSERT_TRUE(WaitForLoad(window));
    QCoreApplication::processEvents(); // the worker's late report must change nothing
    EXPECT_EQ(window.Player().Paths(), paths + QStringList{handed});
    ASSERT_EQ(Rows(window), 2001);
    EXPECT_EQ(Cell(window, 2000, CPlaylistModel::ColumnNumber), QStringLiteral("2001"));

    dlg.reset();
    EXPECT_EQ(CPlaylistFile::Load(ProgramFile(QStringLiteral("Default.xpl"))).paths,
              paths + QStringList{handed});
}

// The user's first action is taken on the whole list: a clear during the load stays a clear.
TEST_F(PlaylistLoadLaterTest, AClickDuringTheLoadMeetsTheWholeList)
{
    WriteFile(QStringLiteral("Default.xpl"), CPlaylistFile::Encode(ManyPaths(2000)));

    CSonviraDlg& window = Start();
    window.show();
    ASSERT_TRUE(window.Player().IsPlaylistPending());
    QTest::mouseClick(Seam(window).m_clearButton, Qt::LeftButton);
    EXPECT_FALSE(window.Player().IsPlaylistPending());
    ASSERT_TRUE(WaitForLoad(window));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.Player().Paths().isEmpty());
    EXPECT_EQ(Rows(window), 0);

    dlg.reset();
    EXPECT_TRUE(CPlaylistFile::Load(ProgramFile(QStringLiteral("Default.xpl"))).paths.isEmpty());
}

TEST_F(PlaylistLoadLaterTest, ADamagedFileIsReportedOnceTheLoadIsIn)
{
    const QStringList paths = ManyPaths(2);
    QByteArray damaged = CPlaylistFile::Encode(paths);
    damaged[0] = 3; // a third record that never comes
    WriteFile(QStringLiteral("Default.xpl"), damaged);

    CSonviraDlg& window = Start();
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_TRUE(WaitForLoad(window));
    EXPECT_EQ(window.Player().Paths(), paths);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains(ProgramFile(QStringLiteral("Default.xpl"))));
    EXPECT_EQ(ReadFile(QStringLiteral("Default.xpl.bak")), damaged);
}
