// The player window driven from the desktop's media controls over a private session bus: each
// call moves the window as its own buttons do, and the bus hears of every change.
#include "PlayerFixture.h"

#include "app/CAdjustProgress.h"
#include "base/FileName.h"
#include "controls/CScrollStatic.h"
#include "desktop/CDesktopIntegration.h"
#include "mpris/CMprisPlayerAdaptor.h"
#include "mpris/CSonviraMediaPlayer.h"
#include "mpris/MprisClient.h"
#include "platform/PrivateBus.h"
#include "player/CPathOpener.h"
#include "playlist/CPlaylistModel.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QApplication>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace
{
// The title shown while no song is open, which is how the tests recognise a window after Stop.
const QString kPrompt = QStringLiteral("单击此处打开文件...");

class DesktopMprisTest : public PlayerFixture
{
protected:
    // A fatal failure in here keeps the test body from running, so no test goes on without a bus.
    // The two tones last 3 s, long enough not to end in the middle of a test's steps.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        a = TestMedia::Tone(QStringLiteral("wav"), 3.0, 440);
        b = TestMedia::Tone(QStringLiteral("wav"), 3.0, 550);
    }

    // SetPaths fills the player's list and FillList the view, both before the integration goes on
    // the bus. The window's side and the client each get a connection of their own, so calls and
    // signals really cross the bus.
    CSonviraDlg& StartOnBus(const QStringList& playlist)
    {
        CSonviraDlg& window = Start();
        window.Player().SetPaths(playlist);
        window.FillList(window.Player().Paths());
        desktop = std::make_unique<CDesktopIntegration>(window, bus.Connect());
        client = std::make_unique<MprisClient>(bus.Connect());
        return window;
    }

    // Asks the player for the property now. LastTold reads the signals already received instead,
    // and the tests check both, since either could be right while the other is stale.
    QString Status() { return client->Get(QStringLiteral("PlaybackStatus")).toString(); }

    // The last value the bus was told of name.
    QVariant LastTold(const QString& name) const
    {
        // Searched from the newest change back, because one change need not name every property:
        // after {PlaybackStatus: Playing} and then {Volume: 0.6}, the status last told is still
        // Playing. A property never told gives an invalid QVariant, which reads as an empty string
        // or 0.
        for (qsizetype i = client->changes.size() - 1; i >= 0; --i) {
            if (client->changes.at(i).contains(name))
                return client->changes.at(i).value(name);
        }
        return {};
    }

    QString a;
    QString b;
    // Members are destroyed in reverse order, so the client and the integration go while the bus
    // is still up. Keep the bus declared before them.
    PrivateBus bus;
    std::unique_ptr<CDesktopIntegration> desktop;
    std::unique_ptr<MprisClient> client;
};
} // namespace

TEST_F(DesktopMprisTest, ThePlayerIsOnTheBus)
{
    // An empty playlist is enough: being on the bus does not depend on having a song.
    StartOnBus({});
    EXPECT_TRUE(desktop->IsOnBus());
    EXPECT_EQ(Status(), QStringLiteral("Stopped"));
}

TEST_F(DesktopMprisTest, PlayPausePlayPauseAndStopMoveTheWindow)
{
    CSonviraDlg& window = StartOnBus({a, b});

    client->Call(QStringLiteral("PlayPause"));
    // The call is answered before the command has run, so the first check after a call has to
    // wait. Once it holds, the checks on the window below it can be made directly.
    TRY_TRUE(window.Player().IsPlaying());
    EXPECT_EQ(window.Player().Device().GetPath(), a) << "nothing open: the playlist's first song";
    // The button names what a click would do: "暂停" while the song plays, "恢复" while it is paused.
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("暂停"));
    EXPECT_TRUE(Seam(window).m_pauseButton->isEnabled());
    EXPECT_TRUE(Seam(window).m_playbackTick.isActive());
    EXPECT_EQ(Status(), QStringLiteral("Playing"));
    // The signal travels separately from the answer to a property read, so it is waited for even
    // though Status() already agreed.
    TRY_EQ(LastTold(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // The tone carries no title to show, so the file name stands in for it.
    EXPECT_EQ(MprisClient::AsMap(LastTold(QStringLiteral("Metadata")))
                  .value(QStringLiteral("xesam:title"))
                  .toString(),
              QFileInfo(a).fileName());

    client->Call(QStringLiteral("PlayPause"));
    TRY_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("恢复"));
    EXPECT_FALSE(window.Player().IsPlaying());
    // Paused is not stopped: the device keeps the song open, which is what lets Play resume it
    // below.
    EXPECT_TRUE(window.Player().Device().IsPaused());
    EXPECT_EQ(Status(), QStringLiteral("Paused"));
    TRY_EQ(LastTold(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));

    client->Call(QStringLiteral("Play"));
    TRY_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("暂停"));
    EXPECT_TRUE(window.Player().IsPlaying());
    EXPECT_FALSE(window.Player().Device().IsPaused());

    // Play while playing changes nothing; Pause pauses.
    client->Call(QStringLiteral("Play"));
    client->Call(QStringLiteral("Pause"));
    TRY_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("恢复"));
    client->Call(QStringLiteral("Pause"));
    // The command runs from the event queue, where it is once the answer is in.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Seam(window).m_pauseButton->text(), QStringLiteral("恢复"))
        << "Pause does not resume";

    client->Call(QStringLiteral("Stop"));
    // The disabled button marks the end of the command. After that the device is closed, the tick
    // is off and the title is back to the prompt.
    TRY_TRUE(!Seam(window).m_pauseButton->isEnabled());
    EXPECT_FALSE(window.Player().Device().IsOpen());
    EXPECT_FALSE(Seam(window).m_playbackTick.isActive());
    EXPECT_EQ(window.TitleText(), kPrompt);
    EXPECT_EQ(Status(), QStringLiteral("Stopped"));
    TRY_EQ(LastTold(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    // With no song open the metadata still carries a track id, the NoTrack path, so a client can
    // tell "nothing" from a song.
    EXPECT_EQ(MprisClient::AsMap(LastTold(QStringLiteral("Metadata")))
                  .value(QStringLiteral("mpris:trackid"))
                  .value<QDBusObjectPath>(),
              CMprisPlayerAdaptor::NoTrack());
}

TEST_F(DesktopMprisTest, NextAndPreviousAreTheWindowsButtonsMessagesIncluded)
{
    CSonviraDlg& window = StartOnBus({a, b});
    client->Call(QStringLiteral("Play"));
    // Waits until the first song is open, because Next moves on from the current song.
    TRY_EQ(window.Player().Device().GetPath(), a);

    client->Call(QStringLiteral("Next"));
    TRY_EQ(window.Player().Device().GetPath(), b);
    EXPECT_TRUE(window.Player().IsPlaying());
    TRY_EQ(client->Metadata().value(QStringLiteral("xesam:title")).toString(),
           QFileInfo(b).fileName());

    // b is the last entry: Next neither wraps round nor stops. The window's own message is
    // recorded in prompts, and b stays open.
    client->Call(QStringLiteral("Next"));
    TRY_EQ(prompts.messages.size(), size_t(1));
    EXPECT_EQ(prompts.messages.back().text, QStringLiteral("已经是最后一首歌曲咯..."));
    EXPECT_EQ(window.Player().Device().GetPath(), b);

    client->Call(QStringLiteral("Previous"));
    TRY_EQ(window.Player().Device().GetPath(), a);
    client->Call(QStringLiteral("Previous"));
    // The messages add up over the test, so the second one makes the size 2.
    TRY_EQ(prompts.messages.size(), size_t(2));
    EXPECT_EQ(prompts.messages.back().text, QStringLiteral("已经是第一首歌曲咯..."));
}

TEST_F(DesktopMprisTest, MetadataGivesTheTagsOfEachSongInTurn)
{
    const QString gbk = TestMedia::Tagged(QStringLiteral("gbk_v23"), QStringLiteral("mp3"));
    const QString vorbis = TestMedia::Tagged(QStringLiteral("vorbis"), QStringLiteral("flac"));
    ASSERT_FALSE(gbk.isEmpty());
    ASSERT_FALSE(vorbis.isEmpty());
    CSonviraDlg& window = StartOnBus({gbk, vorbis});
    client->Call(QStringLiteral("Play"));
    // Metadata describes the song that is open, so it may be read only after the device has
    // changed to the expected file.
    TRY_EQ(window.Player().Device().GetPath(), gbk);
    QVariantMap metadata = client->Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(),
              QStringLiteral("爱你一万年"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
              QStringList{QStringLiteral("刘德华")});
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(),
              QStringLiteral("真我的风采"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:trackNumber")).toInt(), 3);

    // Both samples have the same title. The album and the track number, 3 and then 7, are what
    // prove that the tags changed with the song.
    client->Call(QStringLiteral("Next"));
    TRY_EQ(window.Player().Device().GetPath(), vorbis);
    metadata = client->Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(),
              QStringLiteral("爱你一万年"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(),
              QStringLiteral("Café del Mar"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:trackNumber")).toInt(), 7);
}

// A WMA cut off at its middle says more at its open than it holds; the bus hears of the 10 s it
// holds as soon as a pass over the file has counted them.
TEST_F(DesktopMprisTest, ALengthFoundWhilePlayingIsAnnounced)
{
    // Half of a 20 s file leaves about 10 s of sound.
    const QString cut = TestMedia::CutInHalf(TestMedia::Tone(QStringLiteral("wma"), 20.0));
    ASSERT_FALSE(cut.isEmpty());
    CSonviraDlg& window = StartOnBus({cut});
    client->Call(QStringLiteral("PlayPause"));
    TRY_TRUE(window.Player().IsPlaying());
    // Run again at each try of the wait below. Until a length has been told it gives 0, which is
    // far outside the tolerance.
    const auto toldLength = [&] {
        return MprisClient::AsMap(LastTold(QStringLiteral("Metadata")))
            .value(QStringLiteral("mpris:length"))
            .toLongLong();
    };
    // Lengths on the bus are in microseconds: 10 s is 10'000'000, and the tolerance is 0.15 s.
    TRY_TRUE(std::abs(toldLength() - 10'000'000) < 150'000);
    EXPECT_TRUE(window.Player().IsPlaying()) << "told before the end, not by it";
}

TEST_F(DesktopMprisTest, SeekAndSetPositionMoveTheSongAndSaySo)
{
    CSonviraDlg& window = StartOnBus({a});
    client->Call(QStringLiteral("Play"));
    TRY_TRUE(window.Player().Device().IsOpen());
    // 3 s in microseconds.
    EXPECT_EQ(client->Metadata().value(QStringLiteral("mpris:length")).toLongLong(), 3000000);

    // SetPosition names the track it means as well as the position. The number must be a
    // qlonglong, since D-Bus would carry a plain int as a different type from the 64-bit one the
    // method takes.
    client->Call(QStringLiteral("SetPosition"),
                 {QVariant::fromValue(CMprisPlayerAdaptor::TrackIdOf(a)),
                  QVariant::fromValue(qlonglong(2000000))});
    TRY_EQ(client->seeks.size(), 1);
    EXPECT_NEAR(client->seeks.at(0), 2000000, 100000);
    // The device counts in milliseconds and the bus in microseconds: 2000000 on the bus is 2000
    // here. The song plays on, so only a lower bound is checked.
    EXPECT_GE(window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION), 1990u);

    // Seek is relative, unlike SetPosition: from about 2 s, 1.5 s back lands near 0.5 s.
    client->Call(QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(-1500000))});
    TRY_EQ(client->seeks.size(), 2);
    EXPECT_LT(window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION), 1200u);
    // The tolerance is wider than for SetPosition because the time played between the two calls
    // adds to the result.
    EXPECT_NEAR(client->seeks.at(1), 500000, 150000);

    // A click on the progress bar is a seek too.
    emit Seam(window).m_progress->seekRequested(0.5);
    // The bar gives a fraction of the song: 0.5 of 3 s is 1500000 microseconds.
    TRY_EQ(client->seeks.size(), 3);
    EXPECT_NEAR(client->seeks.at(2), 1500000, 100000);
}

TEST_F(DesktopMprisTest, MinimisedTheBusStillHearsOfTheNextSongAndReadsItsPosition)
{
    // Short enough to end soon after the window is minimised, so the change to b falls in the time
    // without a tick.
    const QString shortSong = TestMedia::Tone(QStringLiteral("wav"), 1.0, 660);
    CSonviraDlg& window = StartOnBus({shortSong, b});
    // Mode 1 is the one the bus calls "Playlist": the next song starts by itself at the end of
    // this one.
    window.SetPlayMode(1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    client->Call(QStringLiteral("Play"));
    TRY_EQ(window.Player().Device().GetPath(), shortSong);
    window.showMinimized();
    TRY_TRUE(window.isMinimized());
    // The premise of the test. With the tick still running, the next song would prove nothing
    // about the minimised window.
    ASSERT_FALSE(Seam(window).m_playbackTick.isActive());

    // No tick runs, and still the next song starts, the bus is told, and it reads the position.
    TRY_EQ_WITHIN(MprisClient::AsMap(LastTold(QStringLiteral("Metadata")))
                      .value(QStringLiteral("xesam:title"))
                      .toString(),
                  QFileInfo(b).fileName(), 5000);
    EXPECT_EQ(Status(), QStringLiteral("Playing"));
    // Two reads at least 0.3 s of song apart show that the position moves and is not a value kept
    // from the last tick. The upper bound is the 3 s length of b.
    const qlonglong first = client->Get(QStringLiteral("Position")).toLongLong();
    TRY_TRUE(client->Get(QStringLiteral("Position")).toLongLong() >= first + 300000);
    EXPECT_LE(client->Get(QStringLiteral("Position")).toLongLong(), 3000000);
    EXPECT_FALSE(Seam(window).m_playbackTick.isActive());
}

TEST_F(DesktopMprisTest, VolumeIsTheSlider)
{
    CSonviraDlg& window = StartOnBus({a});
    EXPECT_TRUE(client->Set(QStringLiteral("Volume"), 0.25));
    // The slider runs to 1000 and the bus to 1.0, so 0.25 becomes 250, while the label shows the
    // percentage, 25.
    EXPECT_EQ(Seam(window).m_volume->value(), 250);
    EXPECT_EQ(Seam(window).m_volumeLabel->text(), QStringLiteral("25"));

    Seam(window).m_volume->setValue(600);
    TRY_EQ(LastTold(QStringLiteral("Volume")).toDouble(), 0.6);
    // Mute is told to the bus as a volume of 0, in the signal and in the property alike.
    window.OnMute();
    TRY_EQ(LastTold(QStringLiteral("Volume")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(client->Get(QStringLiteral("Volume")).toDouble(), 0.0);
}

TEST_F(DesktopMprisTest, OpenUriTakesALocalMusicFileAndRefusesTheRest)
{
    CSonviraDlg& window = StartOnBus({a});
    // The encoded form of a URL is plain ASCII, so fromLatin1 loses nothing.
    const QString url = QString::fromLatin1(FileName::ToUrl(a).toEncoded());
    const QString refused[] = {
        QStringLiteral("file:///etc/passwd"),    QStringLiteral("file:///dev/zero"),
        QStringLiteral("file:///proc/self/mem"), QStringLiteral("file://otherhost") + url.mid(7),
        url + QStringLiteral("%00.txt"),         url + QStringLiteral(".missing.wav"),
    };
    for (const QString& uri : refused) {
        SCOPED_TRACE(uri.toStdString());
        const QDBusMessage reply = client->Call(QStringLiteral("OpenUri"), {uri});
        // The refusal is the answer to the call itself, so there is nothing to wait for.
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    }
    // An accepted file is opened after the answer. The pause gives a wrongly accepted one time to
    // appear before the list is compared.
    QTest::qWait(30);
    EXPECT_EQ(window.Player().Paths(), QStringList{a});
    EXPECT_FALSE(window.Player().Device().IsOpen());

    const QDBusMessage taken = client->Call(QStringLiteral("OpenUri"),
                                            {QString::fromLatin1(FileName::ToUrl(b).toEncoded())});
    EXPECT_EQ(taken.type(), QDBusMessage::ReplyMessage) << taken.errorMessage().toStdString();
    // The accepted file is appended to the list, then opened.
    TRY_EQ(window.Player().Paths(), (QStringList{a, b}));
    TRY_EQ(window.Player().Device().GetPath(), b);
}

TEST_F(DesktopMprisTest, ShuffleAndLoopStatusAreThePlayModes)
{
    CSonviraDlg& window = StartOnBus({a});
    // Shuffle and LoopStatus are two views of one play mode: Shuffle is mode 3, at the far end of
    // the mode bar.
    EXPECT_TRUE(client->Set(QStringLiteral("Shuffle"), true));
    EXPECT_EQ(window.Player().PlayMode(), 3);
    EXPECT_EQ(Seam(window).m_modeLabel->text(), QStringLiteral("随机模式"));
    EXPECT_EQ(Seam(window).m_modeBar->value(), 100);

    EXPECT_TRUE(client->Set(QStringLiteral("LoopStatus"), QStringLiteral("Track")));
    EXPECT_EQ(window.Player().PlayMode(), 2);
    EXPECT_EQ(Seam(window).m_modeLabel->text(), QStringLiteral("循环模式"));
    // Choosing "Track" leaves the shuffle mode, so the bus must hear that Shuffle is off although
    // the client only set LoopStatus.
    TRY_EQ(LastTold(QStringLiteral("Shuffle")).toBool(), false);
    TRY_EQ(LastTold(QStringLiteral("LoopStatus")).toString(), QStringLiteral("Track"));

    // The user moves the mode bar: the bus hears of it.
    Seam(window).m_modeBar->setValue(30);
    // The handler is called by hand after the bar is set. Position 30 lies in the range of mode 1.
    window.OnModeBarScroll();
    EXPECT_EQ(window.Player().PlayMode(), 1);
    TRY_EQ(LastTold(QStringLiteral("LoopStatus")).toString(), QStringLiteral("Playlist"));
}

TEST_F(DesktopMprisTest, TheEndOfTheLastSongIsAnnounced)
{
    const QString shortSong = TestMedia::Tone(QStringLiteral("wav"), 0.5, 660);
    CSonviraDlg& window = StartOnBus({shortSong});
    client->Call(QStringLiteral("Play"));
    // Playing is waited for first, so that the Stopped below can only be the end of this song.
    TRY_EQ(LastTold(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // Manual mode: after the song the tick stops the device.
    TRY_EQ_WITHIN(LastTold(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"),
                  5000);
    EXPECT_FALSE(window.Player().IsPlaying());
}

TEST_F(DesktopMprisTest, RaiseBringsBackAWindowHiddenInTheTray)
{
    CSonviraDlg& window = StartOnBus({});
    // Hiding the window and clearing m_bVisible together make the state of a window in the tray.
    // Raise has to put both back.
    window.hide();
    Seam(window).m_bVisible = 0;
    // Raise and Quit belong to the root interface of MPRIS, not to the player interface that Call
    // uses by default.
    client->Call(QStringLiteral("Raise"), {}, MprisClient::kRoot);
    TRY_TRUE(window.isVisible());
    EXPECT_EQ(Seam(window).m_bVisible, 1);
}

TEST_F(DesktopMprisTest, QuitEndsThroughTheNormalShutdown)
{
    CSonviraDlg& window = StartOnBus({a, b});
    window.show();
    // The spy has to exist before the call, or it could miss the signal. Exactly one is expected,
    // so the dialog ends once.
    QSignalSpy finished(&window, &QDialog::finished);
    client->Call(QStringLiteral("Quit"), {}, MprisClient::kRoot);
    TRY_EQ(finished.size(), 1);
    EXPECT_FALSE(window.isVisible());
    // The destruction sequence wrote the playlist and the settings.
    EXPECT_TRUE(QFileInfo::exists(ProgramFile(QStringLiteral("Default.xpl"))));
    EXPECT_TRUE(QFileInfo::exists(ProgramFile(QStringLiteral("lanxiu.ini"))));
}

TEST_F(DesktopMprisTest, QuitCancelsABoxLeftOpenAndEnds)
{
    CSonviraDlg& window = StartOnBus({a, b});
    window.show();
    QSignalSpy finished(&window, &QDialog::finished);
    // The command comes while the box runs its own event loop, as a media key would.
    int answer = -1;
    bool boxWasUp = false;
    // The box is opened from a timer so that its exec() runs inside the wait below. Called
    // directly, it would hold up the test body itself.
    QTimer::singleShot(0, &window, [&] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("sonvira"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No, &window);
        // The delay lets the box come up first. The timer fires inside box.exec(), while box is
        // still on the stack and may be used by reference.
        QTimer::singleShot(50, &window, [&] {
            // Has to be read before Quit is called, because Quit takes the box away.
            boxWasUp = QApplication::activeModalWidget() == &box;
            client->Call(QStringLiteral("Quit"), {}, MprisClient::kRoot);
        });
        answer = box.exec();
    });
    TRY_EQ(finished.size(), 1);
    EXPECT_TRUE(boxWasUp);
    // A Yes/No box that is cancelled answers No, its escape button. So the code that opened the
    // box sees a refusal and not a consent.
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(ProgramFile(QStringLiteral("lanxiu.ini"))));
}

TEST_F(DesktopMprisTest, WithoutABusThePlayerRunsAsBefore)
{
    CSonviraDlg& window = Start();
    // A connection name that was never connected gives a QDBusConnection that is not connected, as
    // on a desktop without a session bus.
    CDesktopIntegration offline(window, QDBusConnection(QStringLiteral("not-connected")));
    EXPECT_FALSE(offline.IsOnBus());
    // Opening files does not go through the bus: the song is added and plays at once.
    offline.Open({a});
    EXPECT_EQ(window.Player().Paths(), QStringList{a});
    EXPECT_TRUE(window.Player().IsPlaying());
}

// What Play starts when no song is open.
TEST_F(DesktopMprisTest, PlayFromIdleChoosesASong)
{
    // Not in the playlist of a and b, so when c plays it can only have come from the settings.
    const QString c = TestMedia::Tone(QStringLiteral("wav"), 3.0, 770);
    // The rows go down the order of choice, each leaving out the source that decided the row
    // before. In the first, b was stopped and wins although row 0, song a, is marked. In the last
    // nothing is left but the first entry of the list.
    const struct
    {
        const char* name;
        QString stopped;  // a song opened and then stopped
        int markedRow;    // -1: none
        QString lastSong; // from the previous run
        QString expected;
    } cases[] = {
        {"the song that was stopped", b, 0, c, b},
        {"the marked row", QString(), 1, c, b},
        {"the last song of the previous run", QString(), -1, c, c},
        {"the first entry", QString(), -1, QString(), a},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A new window for each row, or the song stopped in the first row would still be known in
        // the others.
        CSonviraDlg& window = Restart();
        window.Player().SetPaths({a, b});
        window.FillList(window.Player().Paths());
        ChangeSettings(window.Player(),
                       [&](CSettings& settings) { settings.strLastSong = k.lastSong; });
        // The song is really opened, played and stopped, because the case is about what the player
        // keeps after a stop.
        if (!k.stopped.isEmpty()) {
            ASSERT_TRUE(window.Player().OpenSong(k.stopped));
            window.Player().PlayCurrent();
            window.OnStop();
        }
        // Marked last, so that whatever opening and stopping did to the selection does not count.
        if (k.markedRow >= 0)
            Seam(window).m_listSongs->setCurrentIndex(
                Seam(window).m_listModel->index(k.markedRow, 0));
        // The player object is used without a bus, so Play acts before it returns and the checks
        // need no wait.
        CPathOpener opener(window.Player());
        CSonviraMediaPlayer player(window.Player(), opener, {});
        player.Play();
        EXPECT_EQ(window.Player().Device().GetPath(), k.expected);
        EXPECT_TRUE(window.Player().IsPlaying());
    }

    CSonviraDlg& empty = Restart();
    empty.Player().ClearPaths();
    empty.FillList(empty.Player().Paths());
    // The last song must go as well as the list, since the third row shows that it is played even
    // when it is not listed.
    ChangeSettings(empty.Player(), [](CSettings& settings) { settings.strLastSong.clear(); });
    CPathOpener opener(empty.Player());
    CSonviraMediaPlayer player(empty.Player(), opener, {});
    player.Play();
    EXPECT_FALSE(empty.Player().Device().IsOpen());
    EXPECT_TRUE(prompts.messages.empty())
        << "an empty player has nothing to play, and says nothing";
}

#include "../mpris/moc_MprisClient.cpp"
