/*
 * Carries out the IMediaPlayer interface on top of CPlayer, CPathOpener and the window's hooks.
 * Queries read the player directly, and those about the song's path, texts, tags and lyrics come
 * back empty while the device is closed. Several player signals are merged into one stateChanged,
 * so a listener has to read the state again to learn what differs.
 */
#include "mpris/CSonviraMediaPlayer.h"

#include "player/CPathOpener.h"
#include "player/CPlayer.h"

#include <algorithm>
#include <cmath>

CSonviraMediaPlayer::CSonviraMediaPlayer(CPlayer& player, CPathOpener& opener,
                                         CPlayerWindowHooks window, QObject* parent)
    : QObject(parent), m_player(player), m_opener(opener), m_window(std::move(window))
{
    connect(&m_player, &CPlayer::stateChanged, this, &CSonviraMediaPlayer::stateChanged);
    connect(&m_player, &CPlayer::volumeChanged, this, &CSonviraMediaPlayer::stateChanged);
    // mpris:length in the metadata.
    connect(&m_player, &CPlayer::lengthChanged, this, &CSonviraMediaPlayer::stateChanged);
    connect(&m_player, &CPlayer::seeked, this, &CSonviraMediaPlayer::seeked);
}

// Play, Pause and PlayPause go by this, not by PlaybackStatus: with the output lost a playing song
// reads as Paused there, and Play would then call OnPause and pause it.
IMediaPlayer::Status CSonviraMediaPlayer::TransportStatus() const
{
    const CMci& mci = m_player.Device();
    if (!mci.IsOpen())
        return Status::Stopped;
    return mci.IsPaused() ? Status::Paused : Status::Playing;
}

IMediaPlayer::Status CSonviraMediaPlayer::PlaybackStatus() const
{
    // No sound comes while the output is lost; the song plays on by itself afterwards.
    const Status status = TransportStatus();
    // Just Playing is overridden; with no song open the answer remains Stopped even while the
    // output is lost.
    return status == Status::Playing && m_player.IsOutputLost() ? Status::Paused : status;
}

QString CSonviraMediaPlayer::TitleNotice() const
{
    return m_player.IsOutputLost() ? CPlayer::kOutputLostText : QString();
}

std::optional<CTrackTexts> CSonviraMediaPlayer::TrackTexts() const
{
    return m_player.Device().IsOpen() ? m_player.TrackTexts(m_player.CurrentPath()) : std::nullopt;
}

QString CSonviraMediaPlayer::CurrentPath() const
{
    return m_player.Device().IsOpen() ? m_player.CurrentPath() : QString();
}

QString CSonviraMediaPlayer::LyricsText() const
{
    // The hook may be unset, and calling an empty std::function throws.
    return m_player.Device().IsOpen() && m_window.lyricsText ? m_window.lyricsText() : QString();
}

CTagInfo CSonviraMediaPlayer::Tags() const
{
    return m_player.Device().IsOpen() ? m_player.CurrentTags() : CTagInfo();
}

qint64 CSonviraMediaPlayer::LengthMs() const
{
    return m_player.Device().GetStatus(CMci::MCI_STATUS_LENGTH);
}

qint64 CSonviraMediaPlayer::PositionMs() const
{
    return m_player.Device().GetStatus(CMci::MCI_STATUS_POSITION);
}

double CSonviraMediaPlayer::Volume() const
{
    return m_player.Volume() / 1000.0;
}

void CSonviraMediaPlayer::SetVolume(double volume)
{
    // The player's scale runs to 1000, so 0.355 becomes 355. Rounding rather than truncating
    // brings a value read from Volume back to the same step.
    m_player.SetVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 1000)));
}

int CSonviraMediaPlayer::PlayMode() const
{
    return m_player.PlayMode();
}

void CSonviraMediaPlayer::SetPlayMode(int mode)
{
    m_player.SetPlayMode(mode);
}

void CSonviraMediaPlayer::Play()
{
    switch (TransportStatus()) {
    case Status::Playing:
        return;
    case Status::Paused:
        // OnPause switches between paused and playing, so on a paused song it resumes.
        m_player.OnPause();
        return;
    case Status::Stopped:
        break;
    }
    const QString song = m_player.IdleSong();
    if (song.isEmpty())
        return;
    m_player.OpenAndPlay(song);
}

void CSonviraMediaPlayer::Pause()
{
    // Without this test a second Pause would resume the song, and one with no song open would
    // still reach OnPause.
    if (TransportStatus() == Status::Playing)
        m_player.OnPause();
}

void CSonviraMediaPlayer::PlayPause()
{
    if (TransportStatus() == Status::Stopped)
        Play();
    else
        m_player.OnPause();
}

void CSonviraMediaPlayer::Stop()
{
    m_player.Stop();
}

void CSonviraMediaPlayer::Next()
{
    m_player.OnNext();
}

void CSonviraMediaPlayer::Previous()
{
    m_player.OnPrev();
}

void CSonviraMediaPlayer::SeekTo(qint64 ms)
{
    const qint64 length = LengthMs();
    // Also keeps the division below from dividing by zero. With a length of 200000, ms = 90000
    // gives the ratio 0.45.
    if (length <= 0)
        return;
    // Rounded to a float as a click on the progress bar is, so both land on the same place.
    m_player.SeekToRatio(
        static_cast<float>(static_cast<double>(std::clamp<qint64>(ms, 0, length)) / length));
}

void CSonviraMediaPlayer::OpenPaths(const QStringList& paths)
{
    m_opener.Open(paths);
}

void CSonviraMediaPlayer::Raise()
{
    // A hook the window did not supply makes the command do nothing.
    if (m_window.raise)
        m_window.raise();
}

void CSonviraMediaPlayer::Quit()
{
    // The window's own exit, which cancels a box left open first.
    if (m_window.quit)
        m_window.quit();
}
