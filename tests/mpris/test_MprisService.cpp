// The MPRIS interfaces over a scripted player: names and types on the bus, what each call asks
// of the player, the seek rules, the play-mode mapping and the change announcements.
#include "base/FileName.h"
#include "mpris/CMprisPlayerAdaptor.h"
#include "mpris/CMprisRootAdaptor.h"
#include "mpris/CMprisService.h"
#include "mpris/IMediaPlayer.h"
#include "mpris/MprisClient.h"
#include "platform/PrivateBus.h"
#include "platform/ScriptedOpenCheck.h"
#include "support/TryWait.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Answers from its fields and writes down every command it is given.
class ScriptedPlayer : public IMediaPlayer
{
public:
    Status PlaybackStatus() const override { return status; }
    QString CurrentPath() const override { return path; }
    CTagInfo Tags() const override { return tags; }
    qint64 LengthMs() const override { return lengthMs; }
    qint64 PositionMs() const override { return positionMs; }
    double Volume() const override { return volume; }
    void SetVolume(double value) override
    {
        volume = value;
        log << QStringLiteral("SetVolume %1").arg(value);
    }
    int PlayMode() const override { return mode; }
    void SetPlayMode(int value) override
    {
        mode = value;
        log << QStringLiteral("SetPlayMode %1").arg(value);
    }
    void Play() override { log << QStringLiteral("Play"); }
    void Pause() override { log << QStringLiteral("Pause"); }
    void PlayPause() override { log << QStringLiteral("PlayPause"); }
    void Stop() override { log << QStringLiteral("Stop"); }
    void Next() override { log << QStringLiteral("Next"); }
    void Previous() override { log << QStringLiteral("Previous"); }
    void SeekTo(qint64 ms) override { log << QStringLiteral("SeekTo %1").arg(ms); }
    void OpenPaths(const QStringList& paths) override
    {
        log << QStringLiteral("Open ") + paths.join(QLatin1Char('|'));
    }
    void Raise() override { log << QStringLiteral("Raise"); }
    void Quit() override { log << QStringLiteral("Quit"); }
    std::optional<CTrackTexts> TrackTexts() const override { return track; }

    Status status = Status::Stopped;
    std::optional<CTrackTexts> track;
    QString path;
    CTagInfo tags;
    qint64 lengthMs = 0;
    qint64 positionMs = 0;
    double volume = 0.3;
    int mode = 0;
    QStringList log;
};

class MprisServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        service = std::make_unique<CMprisService>(player, check);
        ASSERT_TRUE(service->Register(bus.Connect()));
        clientBus = bus.Connect();
        client = std::make_unique<MprisClient>(clientBus);
    }

    // Lets the commands that run after the answer run, and takes in what the service told: it
    // answers in order, so once the answer to a later call is in, every signal it sent before
    // is in and every command it queued waits in the event queue.
    // An OpenUri of a file whose look the check holds until released.
    QDBusMessage StuckOpenUri(const QString& stuck)
    {
        check->Stick(stuck);
        QDBusMessage call =
            QDBusMessage::createMethodCall(CMprisService::kServiceName, CMprisService::kObjectPath,
                                           MprisClient::kPlayer, QStringLiteral("OpenUri"));
        call << QStringLiteral("file://") + stuck;
        return call;
    }

    void Settle()
    {
        client->Get(QStringLiteral("Identity"), MprisClient::kRoot);
        QCoreApplication::sendPostedEvents();
    }

    void Open(const QString& path, qint64 lengthMs, qint64 positionMs)
    {
        player.status = IMediaPlayer::Status::Playing;
        player.path = path;
        player.lengthMs = lengthMs;
        player.positionMs = positionMs;
    }

    PrivateBus bus;
    ScriptedPlayer player;
    std::shared_ptr<ScriptedOpenCheck> check = std::make_shared<ScriptedOpenCheck>();
    std::unique_ptr<CMprisService> service;
    QDBusConnection clientBus{QString()};
    std::unique_ptr<MprisClient> client;
};

// The commands that take no arguments, and what each asks of the player.
const struct
{
    const char* method;
    const char* iface;
} kCommands[] = {
    {"Play", "org.mpris.MediaPlayer2.Player"},
    {"Pause", "org.mpris.MediaPlayer2.Player"},
    {"PlayPause", "org.mpris.MediaPlayer2.Player"},
    {"Stop", "org.mpris.MediaPlayer2.Player"},
    {"Next", "org.mpris.MediaPlayer2.Player"},
    {"Previous", "org.mpris.MediaPlayer2.Player"},
    {"Raise", "org.mpris.MediaPlayer2"},
    {"Quit", "org.mpris.MediaPlayer2"},
};
} // namespace

TEST_F(MprisServiceTest, TellsWhoThePlayerIs)
{
    EXPECT_EQ(client->Get(QStringLiteral("Identity"), MprisClient::kRoot).toString(),
              QStringLiteral("澜岫音乐伴侣"));
    EXPECT_EQ(client->Get(QStringLiteral("DesktopEntry"), MprisClient::kRoot).toString(),
              QStringLiteral("sonvira"));
    EXPECT_TRUE(client->Get(QStringLiteral("CanRaise"), MprisClient::kRoot).toBool());
    EXPECT_TRUE(client->Get(QStringLiteral("CanQuit"), MprisClient::kRoot).toBool());
    EXPECT_FALSE(client->Get(QStringLiteral("HasTrackList"), MprisClient::kRoot).toBool());
    EXPECT_EQ(client->Get(QStringLiteral("SupportedUriSchemes"), MprisClient::kRoot).toStringList(),
              QStringList{QStringLiteral("file")});
    EXPECT_TRUE(client->Get(QStringLiteral("SupportedMimeTypes"), MprisClient::kRoot)
                    .toStringList()
                    .contains(QStringLiteral("audio/mpeg")));
}

TEST_F(MprisServiceTest, PropertiesHaveTheTypesOfTheStandard)
{
    // Clients check types: a position sent as int32 or a volume as int is refused by many.
    const struct
    {
        const char* name;
        QMetaType::Type type;
    } cases[] = {
        {"PlaybackStatus", QMetaType::QString},
        {"LoopStatus", QMetaType::QString},
        {"Rate", QMetaType::Double},
        {"Shuffle", QMetaType::Bool},
        {"Volume", QMetaType::Double},
        {"Position", QMetaType::LongLong},
        {"MinimumRate", QMetaType::Double},
        {"MaximumRate", QMetaType::Double},
        {"CanGoNext", QMetaType::Bool},
        {"CanGoPrevious", QMetaType::Bool},
        {"CanPlay", QMetaType::Bool},
        {"CanPause", QMetaType::Bool},
        {"CanSeek", QMetaType::Bool},
        {"CanControl", QMetaType::Bool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(client->Get(QString::fromLatin1(c.name)).metaType().id(), c.type);
    }
}

TEST_F(MprisServiceTest, MethodsReachThePlayerAfterTheAnswer)
{
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.method);
        player.log.clear();
        const QDBusMessage reply =
            client->Call(QString::fromLatin1(c.method), {}, QString::fromLatin1(c.iface));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        Settle();
        EXPECT_EQ(player.log, QStringList{QString::fromLatin1(c.method)});
    }
}

TEST_F(MprisServiceTest, CommandsThatWantNoAnswerAct)
{
    // As dbus-send sends them: a signal to the player without --type=method_call, a call that
    // wants no answer without --print-reply.
    const auto signal = [](const QString& method, const QString& iface) {
        return QDBusMessage::createTargetedSignal(CMprisService::kServiceName,
                                                  CMprisService::kObjectPath, iface, method);
    };
    const auto call = [](const QString& method, const QString& iface) {
        return QDBusMessage::createMethodCall(CMprisService::kServiceName,
                                              CMprisService::kObjectPath, iface, method);
    };
    for (const auto& make : {+signal, +call}) {
        for (const auto& c : kCommands) {
            const QString method = QString::fromLatin1(c.method);
            SCOPED_TRACE(method.toStdString());
            player.log.clear();
            ASSERT_TRUE(clientBus.send(make(method, QString::fromLatin1(c.iface))));
            TRY_EQ(player.log, QStringList{method});
        }
    }
}

TEST_F(MprisServiceTest, PlaybackStatusNamesEachState)
{
    const std::pair<IMediaPlayer::Status, const char*> cases[] = {
        {IMediaPlayer::Status::Stopped, "Stopped"},
        {IMediaPlayer::Status::Playing, "Playing"},
        {IMediaPlayer::Status::Paused, "Paused"},
    };
    for (const auto& [status, name] : cases) {
        player.status = status;
        EXPECT_EQ(client->Get(QStringLiteral("PlaybackStatus")).toString(),
                  QString::fromLatin1(name));
    }
}

// A track of an album image: the sheet's texts, the track's own length, the image's URL.
TEST_F(MprisServiceTest, MetadataOfATrackIsItsSheets)
{
    const QString image = QStringLiteral("/music/范特西/专辑.flac");
    const QString entry = image + QChar(0) + QStringLiteral("2") + QChar(0) +
                          QStringLiteral("/music/范特西/专辑.cue");
    Open(entry, 201000, 0);
    player.track = CTrackTexts{2, QStringLiteral("双截棍"), QStringLiteral("周杰伦"),
                               QStringLiteral("范特西")};
    const QVariantMap metadata = client->Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("双截棍"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
              QStringList{QStringLiteral("周杰伦")});
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("范特西"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:trackNumber")).toInt(), 2);
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 201000000);
    EXPECT_EQ(QUrl(metadata.value(QStringLiteral("xesam:url")).toString()).toLocalFile(), image);
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>(),
              CMprisPlayerAdaptor::TrackIdOf(entry));
}

TEST_F(MprisServiceTest, MetadataDescribesTheOpenSong)
{
    const QString path = QStringLiteral("/music/澜岫 专辑/第一首 song.mp3");
    Open(path, 185250, 0);
    const QVariantMap metadata = client->Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>(),
              CMprisPlayerAdaptor::TrackIdOf(path));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(),
              QStringLiteral("第一首 song.mp3"));
    const QString url = metadata.value(QStringLiteral("xesam:url")).toString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("file:///music/"))) << url.toStdString();
    EXPECT_FALSE(url.contains(QLatin1Char(' '))) << "a URI carries no raw spaces";
    EXPECT_EQ(QUrl(url).toLocalFile(), path);
    const QVariant length = metadata.value(QStringLiteral("mpris:length"));
    EXPECT_EQ(length.metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(length.toLongLong(), 185250000);
}

TEST_F(MprisServiceTest, MetadataCarriesTheTagsAndFallsBackToTheFileName)
{
    Open(QStringLiteral("/music/01.mp3"), 1000, 0);
    const struct
    {
        CTagInfo tags;
        const char* title;
        QStringList artist; // empty: no xesam:artist
        const char* album;  // empty: no xesam:album
        int track;          // 0: no xesam:trackNumber
    } cases[] = {
        {{"爱你一万年", "刘德华", "真我的风采", 3, 0}, "爱你一万年", {"刘德华"}, "真我的风采", 3},
        {{"", "刘德华", "", 0, 0}, "01.mp3", {"刘德华"}, "", 0},
        {{}, "01.mp3", {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        player.tags = c.tags;
        const QVariantMap metadata = client->Metadata();
        EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(),
                  QString::fromUtf8(c.title));
        EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(), c.artist);
        EXPECT_EQ(metadata.contains(QStringLiteral("xesam:artist")), !c.artist.isEmpty());
        EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(),
                  QString::fromUtf8(c.album));
        EXPECT_EQ(metadata.contains(QStringLiteral("xesam:album")), *c.album != 0);
        EXPECT_EQ(metadata.value(QStringLiteral("xesam:trackNumber")).toInt(), c.track);
        EXPECT_EQ(metadata.contains(QStringLiteral("xesam:trackNumber")), c.track > 0);
    }
}

TEST_F(MprisServiceTest, NoSongMeansNoTrack)
{
    const QVariantMap metadata = client->Metadata();
    EXPECT_EQ(metadata.size(), 1);
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    EXPECT_FALSE(client->Get(QStringLiteral("CanSeek")).toBool());
}

TEST_F(MprisServiceTest, TrackIdsAreValidObjectPathsPerSong)
{
    const QString a = QStringLiteral("/music/a b/c-d.mp3");
    const QString b = QStringLiteral("/music/其他.wma");
    EXPECT_EQ(CMprisPlayerAdaptor::TrackIdOf(a), CMprisPlayerAdaptor::TrackIdOf(a));
    EXPECT_NE(CMprisPlayerAdaptor::TrackIdOf(a), CMprisPlayerAdaptor::TrackIdOf(b));
    // QDBusObjectPath empties an invalid path.
    EXPECT_FALSE(CMprisPlayerAdaptor::TrackIdOf(b).path().isEmpty());
}

TEST_F(MprisServiceTest, SeekMovesRelativeToThePosition)
{
    const struct
    {
        qint64 position;
        qlonglong offsetUs;
        const char* command;
    } cases[] = {
        {10000, 5000000, "SeekTo 15000"}, {10000, -4000000, "SeekTo 6000"},
        {3000, -10000000, "SeekTo 0"},    // before the start: the start
        {55000, 5000000, "SeekTo 60000"}, // exactly the end
        {58000, 5000000, "Next"},         // past the end: the next song
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Open(QStringLiteral("/music/a.mp3"), 60000, c.position);
        player.log.clear();
        client->Call(QStringLiteral("Seek"), {QVariant::fromValue(c.offsetUs)});
        Settle();
        EXPECT_EQ(player.log, QStringList{QString::fromLatin1(c.command)});
    }
}

TEST_F(MprisServiceTest, SeekWithoutAnOpenSongDoesNothing)
{
    client->Call(QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(5000000))});
    Settle();
    EXPECT_TRUE(player.log.isEmpty()) << player.log.join(QLatin1Char(',')).toStdString();
}

TEST_F(MprisServiceTest, SetPositionOnlyForTheOpenSongAndWithinIt)
{
    const QString path = QStringLiteral("/music/a.mp3");
    const QString other = QStringLiteral("/music/b.mp3");
    const struct
    {
        QString track;
        qlonglong positionUs;
        QStringList expected;
    } cases[] = {
        {path, 30000000, {QStringLiteral("SeekTo 30000")}},
        {path, 0, {QStringLiteral("SeekTo 0")}},
        {path, 60000000, {QStringLiteral("SeekTo 60000")}},
        {path, 60001000, {}}, // past the end
        {path, -1, {}},
        {other, 30000000, {}}, // meant for a song no longer open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.positionUs);
        Open(path, 60000, 1000);
        player.log.clear();
        client->Call(QStringLiteral("SetPosition"),
                     {QVariant::fromValue(CMprisPlayerAdaptor::TrackIdOf(c.track)),
                      QVariant::fromValue(c.positionUs)});
        Settle();
        EXPECT_EQ(player.log, c.expected);
    }
}

TEST_F(MprisServiceTest, OpenUriOpensWhatTheCheckTakes)
{
    check->Refuse(QStringLiteral("/etc/shadow"));
    const QDBusMessage refused =
        client->Call(QStringLiteral("OpenUri"), {QStringLiteral("file:///etc/shadow")});
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    // GBK bytes, which are no UTF-8: the song is the file those bytes name.
    const QDBusMessage taken =
        client->Call(QStringLiteral("OpenUri"), {QStringLiteral("file:///music/%C7%E0.mp3")});
    EXPECT_EQ(taken.type(), QDBusMessage::ReplyMessage) << taken.errorMessage().toStdString();
    Settle();
    EXPECT_EQ(player.log, QStringList{"Open " + FileName::Decode("/music/\xC7\xE0.mp3")});
}

TEST_F(MprisServiceTest, AStuckLookAtAFileHoldsOnlyItsOwnAnswer)
{
    const QString stuck = QStringLiteral("/mnt/dead/song.mp3");
    const QDBusMessage call = StuckOpenUri(stuck);
    QDBusPendingCall pending = clientBus.asyncCall(call, 60000);
    TRY_EQ(check->Waiting(), 1);

    // The player's thread goes on serving while the look is stuck.
    EXPECT_EQ(client->Get(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
    client->Call(QStringLiteral("Next"));
    TRY_EQ(player.log, QStringList{QStringLiteral("Next")});
    EXPECT_FALSE(pending.isFinished());

    check->Release();
    TRY_TRUE(pending.isFinished());
    EXPECT_FALSE(pending.isError()) << pending.error().message().toStdString();
    TRY_EQ(player.log, (QStringList{QStringLiteral("Next"), "Open " + stuck}));
}

TEST_F(MprisServiceTest, AStuckLookIsAbandonedWhenThePlayerLeaves)
{
    const QString stuck = QStringLiteral("/mnt/dead/song.mp3");
    const QDBusMessage call = StuckOpenUri(stuck);
    clientBus.send(call);
    TRY_EQ(check->Waiting(), 1);
    service.reset();
    // The look comes back after all: its result has nowhere to go.
    check->Release();
    TRY_EQ(check->Waiting(), 0);
    Settle();
    EXPECT_TRUE(player.log.isEmpty());
}

TEST_F(MprisServiceTest, MetadataOfASongNamedInGbkCarriesItsBytes)
{
    const QString path = FileName::Decode("/music/\xC7\xE0\xBB\xA8\xB4\xC9.mp3");
    Open(path, 1000, 0);
    const QVariantMap metadata = client->Metadata();
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString(),
              QStringLiteral("file:///music/%C7%E0%BB%A8%B4%C9.mp3"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(),
              QStringLiteral("青花瓷.mp3"));
}

TEST_F(MprisServiceTest, PlayModesAsLoopStatusAndShuffle)
{
    const struct
    {
        int mode;
        const char* loop;
        bool shuffle;
    } cases[] = {
        {0, "None", false},    {1, "Playlist", false}, {2, "Track", false},
        {3, "Playlist", true}, {7, "None", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        player.mode = c.mode;
        EXPECT_EQ(client->Get(QStringLiteral("LoopStatus")).toString(),
                  QString::fromLatin1(c.loop));
        EXPECT_EQ(client->Get(QStringLiteral("Shuffle")).toBool(), c.shuffle);
    }
}

TEST_F(MprisServiceTest, SettingLoopStatusOrShufflePicksAPlayMode)
{
    const struct
    {
        int from;
        const char* property;
        QVariant value;
        int to; // -1: the mode is left alone
    } cases[] = {
        {1, "LoopStatus", QStringLiteral("None"), 0},
        {0, "LoopStatus", QStringLiteral("Track"), 2},
        {0, "LoopStatus", QStringLiteral("Playlist"), 1},
        {3, "LoopStatus", QStringLiteral("Playlist"), -1}, // random already goes round
        {3, "LoopStatus", QStringLiteral("Track"), 2},
        {2, "LoopStatus", QStringLiteral("Sideways"), -1},
        {0, "Shuffle", true, 3},
        {2, "Shuffle", true, 3},
        {3, "Shuffle", false, 1},
        {2, "Shuffle", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 from %3")
                         .arg(QString::fromLatin1(c.property), c.value.toString())
                         .arg(c.from)
                         .toStdString());
        player.mode = c.from;
        player.log.clear();
        EXPECT_TRUE(client->Set(QString::fromLatin1(c.property), c.value));
        const QStringList expected =
            c.to < 0 ? QStringList() : QStringList{QStringLiteral("SetPlayMode %1").arg(c.to)};
        EXPECT_EQ(player.log, expected);
    }
}

TEST_F(MprisServiceTest, VolumeIsKeptWithinZeroAndOne)
{
    const std::pair<double, double> cases[] = {{0.5, 0.5}, {1.7, 1.0}, {-0.2, 0.0}};
    for (const auto& [asked, given] : cases) {
        SCOPED_TRACE(asked);
        EXPECT_TRUE(client->Set(QStringLiteral("Volume"), asked));
        EXPECT_DOUBLE_EQ(player.volume, given);
    }
}

TEST_F(MprisServiceTest, AVolumeThatIsNoNumberIsIgnored)
{
    const double cases[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (const double asked : cases) {
        SCOPED_TRACE(asked);
        client->Set(QStringLiteral("Volume"), asked);
        EXPECT_DOUBLE_EQ(player.volume, 0.3);
        EXPECT_TRUE(player.log.isEmpty()) << player.log.join(u',').toStdString();
    }
}

TEST_F(MprisServiceTest, RefreshAnnouncesOnlyWhatChanged)
{
    service->Refresh();
    Settle();
    EXPECT_TRUE(client->changes.isEmpty()) << "nothing changed, nothing to say";

    Open(QStringLiteral("/music/a.mp3"), 60000, 0);
    service->Refresh();
    TRY_EQ(client->changes.size(), 1);
    const QVariantMap first = client->changes.at(0);
    EXPECT_EQ(first.value(QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    EXPECT_EQ(MprisClient::AsMap(first.value(QStringLiteral("Metadata")))
                  .value(QStringLiteral("xesam:title"))
                  .toString(),
              QStringLiteral("a.mp3"));
    EXPECT_TRUE(first.value(QStringLiteral("CanSeek")).toBool());
    EXPECT_FALSE(first.contains(QStringLiteral("Volume")));
    EXPECT_FALSE(first.contains(QStringLiteral("Position")));

    // A moving position alone is no news.
    player.positionMs = 5000;
    service->Refresh();
    player.status = IMediaPlayer::Status::Paused;
    player.volume = 0.8;
    service->Refresh();
    TRY_EQ(client->changes.size(), 2);
    EXPECT_EQ(client->changes.at(1).keys(),
              (QStringList{QStringLiteral("PlaybackStatus"), QStringLiteral("Volume")}));
}

TEST_F(MprisServiceTest, SeekedCarriesThePositionInMicroseconds)
{
    Open(QStringLiteral("/music/a.mp3"), 60000, 12345);
    service->NotifySeeked();
    TRY_EQ(client->seeks.size(), 1);
    EXPECT_EQ(client->seeks.at(0), 12345000);
}

TEST(MprisServiceRegistration, NoBusNoService)
{
    ScriptedPlayer player;
    CMprisService service(player, std::make_shared<ScriptedOpenCheck>());
    EXPECT_FALSE(service.Register(QDBusConnection(QStringLiteral("not-connected"))));
    EXPECT_FALSE(service.IsRegistered());
    service.Refresh(); // must not try to send
}

TEST(MprisServiceRegistration, ANameHeldElsewhereIsLeftAlone)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    QDBusConnection other = bus.Connect();
    ASSERT_TRUE(other.registerService(CMprisService::kServiceName));

    ScriptedPlayer player;
    CMprisService service(player, std::make_shared<ScriptedOpenCheck>());
    const QDBusConnection mine = bus.Connect();
    EXPECT_FALSE(service.Register(mine));
    EXPECT_EQ(mine.interface()->serviceOwner(CMprisService::kServiceName).value(),
              other.baseService());
    EXPECT_TRUE(mine.objectRegisteredAt(CMprisService::kObjectPath) == nullptr);
}

TEST(MprisServiceRegistration, LeavingTheBusReleasesTheName)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    const QDBusConnection watcher = bus.Connect();
    {
        ScriptedPlayer player;
        CMprisService service(player, std::make_shared<ScriptedOpenCheck>());
        ASSERT_TRUE(service.Register(bus.Connect()));
        EXPECT_TRUE(watcher.interface()->isServiceRegistered(CMprisService::kServiceName).value());
    }
    TRY_TRUE(!watcher.interface()->isServiceRegistered(CMprisService::kServiceName).value());
}

#include "moc_MprisClient.cpp"
