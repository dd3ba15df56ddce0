// The player core on its own, without a window: the rules between the playlist, the play mode,
// the song in hand and the volume, on the null output with real songs.
#include "player/CPlayer.h"

#include "base/PlayMode.h"
#include "playlist/CPlaylistFile.h"
#include "settings/CSettings.h"
#include "support/AudioErrorPrint.h"
#include "support/TempDirTest.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QCoreApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <utility>

namespace
{

// Songs that end while a test waits, and songs that outlast any test.
QString Short(int frequency = 440)
{
    // Half a second lets a test wait for a real end. The frequency is what makes songs different:
    // another one gives another path, and the tests tell songs apart by path alone.
    return TestMedia::Tone(QStringLiteral("wav"), 0.5, frequency);
}

QString Long(int frequency = 440)
{
    // Thirty seconds also give the seek tests round numbers. The same arguments must yield the
    // same path, since tests call this again to name a song they started earlier.
    return TestMedia::Tone(QStringLiteral("wav"), 30.0, frequency);
}

quint32 Position(const CPlayer& player)
{
    // The device's clock in milliseconds: the middle of a Long song reads as 15000.
    return player.Device().GetStatus(CMci::MCI_STATUS_POSITION);
}

// Most rules are tested on the fixture's own player. Tests that run a table of cases and need a
// clean state for each make a new player inside the loop, so that mode, list and song in hand
// don't leak from one case into the next.
class PlayerCore : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // An empty path means the song could not be made. Checking here stops the test before it
        // fails later in a way that looks like a player error.
        ASSERT_FALSE(Short().isEmpty());
        ASSERT_FALSE(Long().isEmpty());
    }

    CPlayer player{AudioOutputKind::Null};
};

// --- the end of a song, by play mode

TEST_F(PlayerCore, AtASongsEndThePlayModeChoosesWhatFollows)
{
    // The first song must end by itself, and the second must still be playing while the checks
    // after the change run.
    const QString a = Short(440);
    const QString b = Long(550);
    struct Case
    {
        const char* name;
        int mode;
        QStringList list;
        QStringList next; // what may follow a; none: the player stops
    };
    const Case cases[] = {
        {"manual plays nothing next", PlayMode::Manual, {a, b}, {}},
        {"sequential plays the next entry", PlayMode::Sequential, {a, b}, {b}},
        {"sequential wraps to the first", PlayMode::Sequential, {b, a}, {b}},
        {"loop plays the same song again", PlayMode::Loop, {a, b}, {a}},
        {"random with one song plays it again", PlayMode::Random, {a}, {a}},
        {"random plays any entry", PlayMode::Random, {a, b}, {a, b}},
    };
    // In the wrapping case the list is {b, a}: a stands last, so the entry after it is the first
    // one, b. In the random case with two entries either may follow, even a itself, so the check
    // below asks only for membership.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer p(AudioOutputKind::Null);
        p.SetPlayMode(c.mode);
        p.SetPaths(c.list);
        QSignalSpy ended(&p, &CPlayer::songEnded);
        QSignalSpy started(&p, &CPlayer::songStarted);
        ASSERT_TRUE(p.PlaySong(a));
        ASSERT_EQ(started.size(), 1);

        // Waiting here lets the event loop run, which the player needs to hear of the end and to
        // start the next song.
        TRY_EQ(ended.size(), 1);
        // The signal carries the path of the song that follows, and an empty string when the mode
        // has none.
        const QString next = ended.at(0).at(0).toString();
        if (c.next.isEmpty()) {
            EXPECT_TRUE(next.isEmpty()) << next.toStdString();
            EXPECT_FALSE(p.IsPlaying());
            EXPECT_FALSE(p.Device().IsOpen());
            EXPECT_EQ(started.size(), 1);
            // The song stays in hand, so a mode that has a next song now starts it on the next
            // check.
            EXPECT_TRUE(p.IsInHand());
            p.SetPlayMode(PlayMode::Sequential);
            // Changing the mode alone starts nothing; this check finds the ended song still in
            // hand and asks the new mode what follows.
            p.PlayOnIfEnded();
            EXPECT_EQ(started.size(), 2);
            EXPECT_EQ(p.CurrentPath(), b);
            EXPECT_TRUE(p.IsPlaying());
            continue;
        }
        EXPECT_TRUE(c.next.contains(next)) << next.toStdString();
        // One start from PlaySong and one from the change. Loop also counts as a new start,
        // although the path stays the same.
        EXPECT_EQ(started.size(), 2);
        EXPECT_EQ(p.CurrentPath(), next);
        EXPECT_TRUE(p.IsPlaying());
        EXPECT_TRUE(p.Device().IsOpen());
        // The song that followed by itself is remembered as the last one, just as one the user
        // chose would be.
        EXPECT_EQ(p.LastSong(), next);
    }
}

TEST_F(PlayerCore, EndCheckDuringASongDoesNothing)
{
    const QString a = Long(440);
    // A mode with a next song and a list that offers one: the check could move on if it did not
    // first see that the song is still playing.
    player.SetPlayMode(PlayMode::Sequential);
    player.SetPaths({a, Long(550)});
    ASSERT_TRUE(player.PlaySong(a));
    QSignalSpy ended(&player, &CPlayer::songEnded);
    player.PlayOnIfEnded();
    EXPECT_EQ(ended.size(), 0);
    EXPECT_EQ(player.CurrentPath(), a);
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(PlayerCore, NewsOfAnEndThatArrivesAfterAStopOrAnotherSongIsPassedOver)
{
    // The race is set up on purpose: the song ends on the device, its news waits in the event
    // queue, and the user acts before that news is delivered.
    const QString a = Short(440);
    const QString b = Long(550);
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "another song");
        // Told on the playback thread, after the player's own queued news of the end is posted.
        std::promise<void> endedOnDevice;
        // Declared after the promise, the player is destroyed before it, so the slot does not
        // outlive what it captures. The promise can be fulfilled only once, which holds because a
        // is the only song here short enough to end.
        CPlayer p(AudioOutputKind::Null);
        p.SetPlayMode(PlayMode::Sequential);
        p.SetPaths({a, b});
        // A direct connection runs the slot on the thread that emits the signal. A queued one
        // would need this thread's event loop, which stands still during the wait below.
        QObject::connect(
            &p.Device(), &CMci::ended, &p, [&endedOnDevice] { endedOnDevice.set_value(); },
            Qt::DirectConnection);
        ASSERT_TRUE(p.PlaySong(a));
        // Waiting on the future blocks without handling events, so the player's own news of the
        // end stays in the queue. A TRY_ macro here would deliver it too early and the case would
        // be lost.
        ASSERT_EQ(endedOnDevice.get_future().wait_for(std::chrono::seconds(10)),
                  std::future_status::ready);
        // Both spies start after the first song, so they count only what the user's action and the
        // late news bring.
        QSignalSpy ended(&p, &CPlayer::songEnded);
        QSignalSpy started(&p, &CPlayer::songStarted);
        if (stop) {
            p.Stop();
        } else {
            ASSERT_TRUE(p.PlaySong(Long(660)));
        }
        // Now the late news is delivered. Taken at face value it would move the list on to b, over
        // the stop or over the song just chosen.
        QCoreApplication::processEvents();
        EXPECT_EQ(ended.size(), 0);
        // The one start in the second case is the PlaySong above; a second would mean that the
        // late news had started b.
        EXPECT_EQ(started.size(), stop ? 0 : 1);
        EXPECT_EQ(p.IsPlaying(), !stop);
        EXPECT_EQ(p.CurrentPath(), stop ? a : Long(660));
    }
}

TEST_F(PlayerCore, AfterTheCloseTheEndOfASongStartsNoOther)
{
    // The window has closed (its exit saves the list and the settings) while a song plays on.
    const QString a = Short(440);
    std::promise<void> endedOnDevice;
    player.SetPlayMode(PlayMode::Sequential);
    player.SetPaths({a, Long(550)});
    QObject::connect(
        &player.Device(), &CMci::ended, &player, [&endedOnDevice] { endedOnDevice.set_value(); },
        Qt::DirectConnection);
    ASSERT_TRUE(player.PlaySong(a));
    // Closing does not stop the device: the song plays to its end, which the wait below relies on.
    player.Close();
    QSignalSpy started(&player, &CPlayer::songStarted);
    ASSERT_EQ(endedOnDevice.get_future().wait_for(std::chrono::seconds(10)),
              std::future_status::ready);
    // Delivers the news of the end. Without the close, Sequential would start the second song
    // here.
    QCoreApplication::processEvents();
    EXPECT_EQ(started.size(), 0);
    EXPECT_EQ(player.CurrentPath(), a);
    // The last song must remain the one that was playing at the close, so that it agrees with the
    // settings saved then.
    EXPECT_EQ(player.LastSong(), a);
}

// --- previous and next

TEST_F(PlayerCore, PreviousAndNextWalkTheListAndStopAtItsEnds)
{
    const QString a = Long(440);
    const QString b = Long(550);
    const QString c = Long(660);
    const QString x = Long(770);
    enum class Verb {
        Prev,
        Next,
    };
    struct Case
    {
        const char* name;
        QStringList list;
        QString current;
        Verb verb;
        QString after;
        // The end of the list that the signal must name; without a value, no signal may come.
        std::optional<CPlayer::Boundary> boundary;
    };
    // The row with a song listed twice shows how the search runs: in {a, b, a} the match at index
    // 0 has nothing before it and reports First, then the match at index 2 moves back to b. So
    // this one call both reports the boundary and changes the song.
    const Case cases[] = {
        {"previous of the first", {a, b, c}, a, Verb::Prev, a, CPlayer::Boundary::First},
        {"previous", {a, b, c}, b, Verb::Prev, a, std::nullopt},
        {"next", {a, b, c}, a, Verb::Next, b, std::nullopt},
        {"next of the last", {a, b, c}, c, Verb::Next, c, CPlayer::Boundary::Last},
        // With the same song twice, a later match moves back again.
        {"previous of a song listed twice", {a, b, a}, a, Verb::Prev, b, CPlayer::Boundary::First},
        {"previous of a song not listed", {b, c}, x, Verb::Prev, x, std::nullopt},
        {"next of a song not listed", {b, c}, x, Verb::Next, x, std::nullopt},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        CPlayer p(AudioOutputKind::Null);
        p.SetPaths(t.list);
        // A song need not be listed to be played. Previous and next then find no place to start
        // from, and leave it playing without a signal.
        ASSERT_TRUE(p.PlaySong(t.current));
        QSignalSpy boundary(&p, &CPlayer::boundaryReached);
        if (t.verb == Verb::Prev)
            p.OnPrev();
        else
            p.OnNext();
        // Unlike Sequential at a song's end, the buttons do not wrap: next on the last entry keeps
        // the song and reports the boundary.
        EXPECT_EQ(p.CurrentPath(), t.after);
        EXPECT_TRUE(p.IsPlaying());
        ASSERT_EQ(boundary.size(), t.boundary ? 1 : 0);
        if (t.boundary) {
            EXPECT_EQ(boundary.at(0).at(0).value<CPlayer::Boundary>(), *t.boundary);
        }
    }
}

// --- pause, resume, stop

TEST_F(PlayerCore, PauseResumeAndStopAsTheButtonsShowThem)
{
    const QString a = Long();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.CanPause());
    // Two separate questions: CanPause tells whether there is something to pause, IsPauseOffered
    // which of pause and resume the button stands for. With nothing open it stands for pause but
    // cannot be used.
    EXPECT_TRUE(player.IsPauseOffered());
    EXPECT_FALSE(player.IsInHand());

    QSignalSpy state(&player, &CPlayer::stateChanged);
    player.OpenAndPlay(a);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.CanPause());
    EXPECT_TRUE(player.IsPauseOffered());
    EXPECT_TRUE(player.IsInHand());
    EXPECT_EQ(player.Title(), a);
    EXPECT_EQ(player.LastSong(), a);
    // Opening may tell the state more than once, so only a lower bound is checked. The spy is
    // cleared before the pause, whose signals are counted exactly.
    EXPECT_GE(state.size(), 1);

    // The clock has to move before the pause, so that the pause interrupts a song that is really
    // running.
    TRY_TRUE(Position(player) > 0);
    state.clear();
    player.OnPause();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsPauseOffered());
    EXPECT_TRUE(player.CanPause());
    EXPECT_TRUE(player.IsInHand());
    EXPECT_TRUE(player.Device().IsPaused());
    EXPECT_EQ(state.size(), 1);

    const quint32 pausedAt = Position(player);
    // The same call toggles: on a paused song it resumes.
    player.OnPause();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.IsPauseOffered());
    EXPECT_FALSE(player.Device().IsPaused());
    EXPECT_EQ(state.size(), 2);
    // The flags alone would not show that sound goes on; the clock must pass the point where it
    // was paused.
    TRY_TRUE(Position(player) > pausedAt);

    QSignalSpy stopped(&player, &CPlayer::stopped);
    player.Stop();
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.CanPause());
    EXPECT_FALSE(player.IsInHand());
    EXPECT_FALSE(player.Device().IsOpen());
    EXPECT_TRUE(player.Title().isEmpty());
    // The device keeps the path of the song it held.
    EXPECT_EQ(player.CurrentPath(), a);
    EXPECT_EQ(player.LastSong(), a);
}

TEST_F(PlayerCore, AStopWhilePausedLeavesTheResumeOffered)
{
    ASSERT_TRUE(player.PlaySong(Long()));
    player.OnPause();
    player.Stop();
    // The stop does not reset what the button stands for, so it keeps offering the resume, unlike
    // a player that has not played yet. Only the next start brings the pause back.
    EXPECT_FALSE(player.IsPauseOffered());
    EXPECT_FALSE(player.CanPause());
    // A new song plays and offers the pause again.
    ASSERT_TRUE(player.PlaySong(Long(550)));
    EXPECT_TRUE(player.IsPauseOffered());
    EXPECT_TRUE(player.CanPause());
}

// --- a song that cannot be opened

TEST_F(PlayerCore, AFailedOpenNamesThePathAndLeavesThePlayerIdle)
{
    const QString song = Long();
    // The name says MP3 but the content is 4096 equal letters, so the file is found and yet its
    // format is not recognised. That separates this cause from a missing file.
    const QString garbage = Write(QStringLiteral("not music.mp3"), QByteArray(4096, 'x'));
    const QString missing = Dir() + QStringLiteral("/无此歌.mp3");
    using Cause = CAudioError::Cause;
    for (const auto& [bad, cause] :
         {std::pair{missing, Cause::Missing}, std::pair{garbage, Cause::UnknownFormat}}) {
        SCOPED_TRACE(bad.toStdString());
        CPlayer p(AudioOutputKind::Null);
        // A song is already playing, so the failed open has something to end: the old song must
        // stop and not play on behind the error.
        ASSERT_TRUE(p.PlaySong(song));
        QSignalSpy failed(&p, &CPlayer::openFailed);
        QSignalSpy stopped(&p, &CPlayer::stopped);
        QSignalSpy started(&p, &CPlayer::songStarted);
        EXPECT_FALSE(p.PlaySong(bad));
        ASSERT_EQ(failed.size(), 1);
        const auto error = failed.at(0).at(0).value<CAudioError>();
        // The streamed error text appears in the test's output when the cause is not the expected
        // one.
        EXPECT_EQ(error.cause, cause) << error;
        EXPECT_EQ(error.path, bad);
        // One stop for the song that was playing. The failed song adds no start.
        EXPECT_EQ(stopped.size(), 1);
        EXPECT_EQ(started.size(), 0);
        EXPECT_FALSE(p.IsPlaying());
        EXPECT_FALSE(p.CanPause());
        EXPECT_FALSE(p.IsInHand());
        EXPECT_FALSE(p.Device().IsOpen());
        // Still usable.
        EXPECT_TRUE(p.PlaySong(song));
        EXPECT_TRUE(p.IsPlaying());
    }
}

TEST_F(PlayerCore, NextOntoAMissingSongStopsThere)
{
    // The missing file stands between two good songs, so a player that skipped it would go on to
    // the third entry.
    const QString a = Long(440);
    const QString missing = Dir() + QStringLiteral("/gone.mp3");
    player.SetPaths({a, missing, Long(550)});
    ASSERT_TRUE(player.PlaySong(a));
    QSignalSpy failed(&player, &CPlayer::openFailed);
    player.OnNext();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.at(0).at(0).value<CAudioError>().path, missing);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsInHand());
    // The failed path becomes the current one even though nothing is open; the player does not
    // fall back to a.
    EXPECT_EQ(player.CurrentPath(), missing);
}

// --- seek

TEST_F(PlayerCore, SeekWhilePausedPlaysOnFromThere)
{
    ASSERT_TRUE(player.PlaySong(Long()));
    // Seeking takes the song out of its pause: the checks below want it playing, with the button
    // back on pause.
    player.OnPause();
    ASSERT_FALSE(player.IsPlaying());
    QSignalSpy seeked(&player, &CPlayer::seeked);
    player.SeekToRatio(0.5);
    EXPECT_EQ(seeked.size(), 1);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.IsPauseOffered());
    EXPECT_TRUE(player.CanPause());
    EXPECT_FALSE(player.Device().IsPaused());
    const quint32 at = Position(player);
    // Half of 30 s is 15000 ms. The song runs on between the seek and this reading, so the upper
    // bound leaves it one second.
    EXPECT_GE(at, 15000u);
    EXPECT_LT(at, 16000u);
    TRY_TRUE(Position(player) > at);
    // The pause after a seek pauses (the button offers the pause again).
    player.OnPause();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(PlayerCore, SeekShareIsBoundedToTheSong)
{
    // In this mode nothing follows the end, so the player is still idle when the last check looks
    // at it.
    player.SetPlayMode(PlayMode::Manual);
    ASSERT_TRUE(player.PlaySong(Long()));
    // Past zero first, so that the seek below has to move the clock back and not merely leave it
    // where it was.
    TRY_TRUE(Position(player) > 0);
    // A share below 0 counts as 0, the start of the song, and the 7.0 below counts as 1, its end.
    player.SeekToRatio(-3.0);
    EXPECT_LT(Position(player), 1000u);
    QSignalSpy ended(&player, &CPlayer::songEnded);
    player.SeekToRatio(7.0);
    // At the very end: the song is over at once.
    TRY_EQ(ended.size(), 1);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(PlayerCore, SeekWithNothingOpenDoesNothing)
{
    QSignalSpy seeked(&player, &CPlayer::seeked);
    // Two kinds of nothing are tried: a player that has not opened a song yet, and one that was
    // stopped and whose device still names its old song. A remembered path must not be enough for
    // a seek.
    player.SeekToRatio(0.5);
    ASSERT_TRUE(player.PlaySong(Long()));
    player.Stop();
    player.SeekToRatio(0.5);
    EXPECT_EQ(seeked.size(), 0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.CanPause());
}

// --- volume

TEST_F(PlayerCore, VolumeIsClampedAndEachChangeIsTold)
{
    struct Case
    {
        int asked;
        int volume;
        bool told;
    };
    // The rows share one player and build on each other, so their order matters. For example 1001
    // is cut to 1000, which the row before has already set, so no change is told; the last row
    // leaves 1, so that the Mute below has something to change.
    const Case cases[] = {
        {500, 500, true},   {500, 500, false},   {-5, 0, true},        {0, 0, false},
        {1000, 1000, true}, {1001, 1000, false}, {99999, 1000, false}, {1, 1, true},
    };
    QSignalSpy changed(&player, &CPlayer::volumeChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Cleared for each row, so that the count belongs to this call alone.
        changed.clear();
        player.SetVolume(c.asked);
        EXPECT_EQ(player.Volume(), c.volume);
        // The signal follows the volume after clamping, not the number asked for: -5 after 500
        // tells 0, and the 0 after it tells nothing.
        ASSERT_EQ(changed.size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(changed.at(0).at(0).toInt(), c.volume);
        }
    }
    changed.clear();
    player.Mute();
    EXPECT_EQ(player.Volume(), 0);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);
}

// --- the playlist

TEST_F(PlayerCore, PlaylistEditsKeepTheLookUpRight)
{
    // These files need not exist: the calls below only edit and search the list, and nothing is
    // opened.
    const QString a = QStringLiteral("/m/a.mp3");
    const QString b = QStringLiteral("/m/b.mp3");
    const QString c = QStringLiteral("/m/c.mp3");
    player.SetPaths({a, b, a});
    // The answer is 1 for listed and 0 for not listed, no count: a stands in the list twice here.
    EXPECT_EQ(player.IsInPlaylist(a), 1);
    EXPECT_EQ(player.IsInPlaylist(c), 0);
    // Another spelling is another path.
    EXPECT_EQ(player.IsInPlaylist(QStringLiteral("/m/A.mp3")), 0);

    EXPECT_FALSE(player.AppendIfNew(b));
    EXPECT_TRUE(player.AppendIfNew(c));
    EXPECT_FALSE(player.AppendIfNew(c));
    EXPECT_EQ(player.Paths(), (QStringList{a, b, a, c}));
    EXPECT_EQ(player.IsInPlaylist(c), 1);

    // The first equal entry goes; the song stays listed while another entry holds it.
    player.RemoveEntry(a);
    EXPECT_EQ(player.Paths(), (QStringList{b, a, c}));
    // If a removal simply struck the path from the look-up, a would now count as absent while one
    // entry still holds it, and could be added a second time.
    EXPECT_EQ(player.IsInPlaylist(a), 1);
    player.RemoveEntry(a);
    EXPECT_EQ(player.IsInPlaylist(a), 0);
    player.RemoveEntry(QStringLiteral("/m/never.mp3"));
    EXPECT_EQ(player.Paths(), (QStringList{b, c}));

    player.SetPaths({a, b, a, c, a});
    // Each path comes with the number of its entries to drop, taken from the front. From {a, b, a,
    // c, a} the first two a and the c go, which leaves {b, a}; a path that is not listed is passed
    // over.
    player.RemoveMissing({{a, 2}, {c, 1}, {QStringLiteral("/m/never.mp3"), 1}});
    EXPECT_EQ(player.Paths(), (QStringList{b, a}));
    EXPECT_EQ(player.IsInPlaylist(a), 1);
    EXPECT_EQ(player.IsInPlaylist(c), 0);
    player.RemoveMissing({});
    EXPECT_EQ(player.Paths(), (QStringList{b, a}));

    player.ClearPaths();
    EXPECT_TRUE(player.Paths().isEmpty());
    EXPECT_EQ(player.IsInPlaylist(b), 0);
    // Clearing must empty the look-up together with the list; otherwise b would be taken for a
    // duplicate and refused.
    EXPECT_TRUE(player.AppendIfNew(b));
    EXPECT_EQ(player.IsInPlaylist(b), 1);
}

TEST_F(PlayerCore, AppendedPathsAreToldOnceAndDuplicatesAreNamed)
{
    const QString a = QStringLiteral("/m/a.mp3");
    const QString b = QStringLiteral("/m/b.mp3");
    player.SetPaths({a});
    QSignalSpy changed(&player, &CPlayer::listChanged);
    QSignalSpy listed(&player, &CPlayer::alreadyListed);

    // One path is already listed and the other comes twice in the same batch. Only one entry is
    // added, and the change is told once for the whole batch.
    player.AppendPaths({a, b, b});
    EXPECT_EQ(player.Paths(), (QStringList{a, b}));
    EXPECT_EQ(changed.size(), 1);
    player.AppendPaths({a, b});
    // Nothing new was added, so listChanged stays silent and views need not rebuild.
    EXPECT_EQ(changed.size(), 1);

    // Adding a single file names the duplicate, where adding a batch passes over it without a
    // word.
    player.AddSingleFile(b);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).at(0).toString(), b);
    EXPECT_EQ(changed.size(), 1);
    player.AddSingleFile(QStringLiteral("/m/c.mp3"));
    EXPECT_EQ(listed.size(), 1);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(player.Paths().size(), 3);
}

// --- start-up

TEST_F(PlayerCore, StartUpResumesTheLastSongWhenTheSettingsAskForIt)
{
    // The last song stands second in the list, so resuming it cannot be confused with starting at
    // the first entry.
    const QString last = Long(550);
    const QStringList list{Long(440), last};
    const QString file = Dir() + QStringLiteral("/Default.xpl");
    ASSERT_TRUE(CPlaylistFile::Save(file, list));
    struct Case
    {
        const char* name;
        bool resume;
        bool later;
        bool closed; // the player closes before a later list is taken
        bool plays;
    };
    // Resuming needs the setting, and a later list must be taken before the player closes. The
    // last row has the setting on and still expects silence, because the close came first.
    const Case cases[] = {
        {"resumes", true, false, false, true},
        {"resumes after a later list", true, true, false, true},
        {"does not resume", false, false, false, false},
        {"does not resume after a later list", false, true, false, false},
        {"closed before the later list", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSettings settings;
        settings.nPlayMode = PlayMode::Loop;
        settings.nVolume = 700;
        settings.strLastSong = last;
        settings.bLastSongFunctional = c.resume;
        CPlayer p(AudioOutputKind::Null);
        QSignalSpy taken(&p, &CPlayer::playlistTaken);
        p.ApplySettings(settings);
        EXPECT_EQ(p.PlayMode(), PlayMode::Loop);
        EXPECT_EQ(p.Volume(), 700);
        EXPECT_EQ(p.LastSong(), last);
        EXPECT_EQ(p.ResumesLastSong(), c.resume);

        // As the window starts: a list read now is followed by the resume; a later one
        // resumes when it is taken.
        p.LoadPlaylist(file, c.later);
        // The list may be there at once or still on its way; the resume is this caller's task in
        // the first case and the player's own in the second.
        if (!p.IsPlaylistPending()) {
            // Called even when the settings do not ask for it: the rows without resume rely on the
            // player to check that itself.
            p.ResumeLastSong();
        } else {
            // Until the list is taken nothing may show or play, or the window would present a
            // half-finished start.
            EXPECT_TRUE(p.Paths().isEmpty());
            EXPECT_FALSE(p.IsPlaying());
            if (c.closed)
                p.Close();
            TRY_TRUE(!p.IsPlaylistPending());
        }
        // The list is announced once on both ways in.
        ASSERT_EQ(taken.size(), 1);
        EXPECT_EQ(taken.at(0).at(0).value<CPlaylistFile::Status>(), CPlaylistFile::Status::Ok);
        // The list is taken even after the close; the close holds back only the playing.
        EXPECT_EQ(p.Paths(), list);
        EXPECT_EQ(p.IsPlaying(), c.plays);
        if (c.plays) {
            EXPECT_EQ(p.CurrentPath(), last);
            EXPECT_EQ(p.Title(), last);
        } else {
            EXPECT_FALSE(p.Device().IsOpen());
        }

        // A round trip: what was applied must come back from a fresh settings object. The last
        // song stays the same in all rows, because either nothing was played or that very song was
        // resumed.
        CSettings stored;
        p.StoreSettings(stored);
        EXPECT_EQ(stored.nPlayMode, settings.nPlayMode);
        EXPECT_EQ(stored.nVolume, settings.nVolume);
        EXPECT_EQ(stored.strLastSong, settings.strLastSong);
        EXPECT_EQ(stored.bLastSongFunctional, settings.bLastSongFunctional);
    }
}

TEST_F(PlayerCore, StoredSettingsCarryTheSongPlayedLastAndTheNewChoices)
{
    // Starting from default settings, the values stored below can be traced to the calls in this
    // test.
    player.ApplySettings(CSettings{});
    const QString song = Long();
    ASSERT_TRUE(player.PlaySong(song));
    player.SetPlayMode(PlayMode::Random);
    player.SetPlayMode(7); // not a mode: passed over
    player.SetVolume(420);
    player.SetResumesLastSong(true);
    CSettings stored;
    player.StoreSettings(stored);
    // PlaySong alone records the last song; no stop is needed before the settings are stored.
    EXPECT_EQ(stored.strLastSong, song);
    // Still the mode set before the invalid one, which neither replaced nor reset it.
    EXPECT_EQ(stored.nPlayMode, PlayMode::Random);
    EXPECT_EQ(stored.nVolume, 420);
    EXPECT_TRUE(stored.bLastSongFunctional);
}

// --- what Play with nothing open starts

TEST_F(PlayerCore, IdleSongIsTheOpenOneThenTheCursorsThenTheLastThenTheFirst)
{
    const QString first = QStringLiteral("/m/first.mp3");
    const QString last = QStringLiteral("/m/last.mp3");
    const QString cursor = QStringLiteral("/m/cursor.mp3");
    // With an empty list, no last song and no cursor there is nothing to offer, and the answer is
    // an empty string.
    EXPECT_TRUE(player.IdleSong().isEmpty());

    player.SetPaths({first, last, cursor});
    EXPECT_EQ(player.IdleSong(), first);

    CSettings settings;
    settings.strLastSong = last;
    player.ApplySettings(settings);
    // The last song outranks the first entry once the settings name one.
    EXPECT_EQ(player.IdleSong(), last);

    QString cursorRow = cursor;
    // The player gets a function and not a path, and asks it at each call. The variable is
    // captured by reference, so changing it below moves the cursor without setting the function
    // again.
    player.SetCursorSong([&cursorRow] { return cursorRow; });
    EXPECT_EQ(player.IdleSong(), cursor);
    cursorRow.clear(); // no row under the cursor
    EXPECT_EQ(player.IdleSong(), last);
    // The cursor points at a row again, so the next check shows that the open song outranks it and
    // does not win merely because the cursor is empty.
    cursorRow = cursor;

    const QString open = Long();
    ASSERT_TRUE(player.PlaySong(open));
    EXPECT_EQ(player.IdleSong(), open);
    // Stopped, the device still names the song it held.
    player.Stop();
    // The song held last comes before the cursor even after a stop, because the choice goes by the
    // path the device keeps and not by whether it is open.
    EXPECT_EQ(player.IdleSong(), open);
}

} // namespace
