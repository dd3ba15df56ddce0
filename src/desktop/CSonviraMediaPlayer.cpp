/*
 * Turns media control commands and queries into calls on the player window, and the window's
 * signals into stateChanged and seeked. Queries read the window's own objects at the time of the
 * call, so no second copy of the state has to be kept in step. Play, Pause and PlayPause choose by
 * TransportStatus, while PlaybackStatus is the one that also reflects a lost output.
 */
#include "desktop/CSonviraMediaPlayer.h"

#include "app/CAdjustProgress.h"
#include "app/CSonviraDlg.h"
#include "app/WindowTexts.h"
#include "desktop/CPathOpener.h"
#include "lyrics/CDesktopLyrics.h"
#include "playlist/CPlaylistModel.h"

#include <QSlider>
#include <QTableView>

#include <algorithm>
#include <cmath>

CSonviraMediaPlayer::CSonviraMediaPlayer(CSonviraDlg& dlg, CPathOpener& opener, QObject* parent)
    : QObject(parent), m_dlg(dlg), m_opener(opener)
{
    connect(&m_dlg, &CSonviraDlg::stateChanged, this, &CSonviraMediaPlayer::stateChanged);
    // SetVolume moves this same slider, so changes from the window and from the media controls are
    // both announced here.
    connect(m_dlg.m_volume, &QSlider::valueChanged, this, &CSonviraMediaPlayer::stateChanged);
    // Queued like the window's own connection and made after it, so this comes once the
    // window has done the seek.
    connect(
        m_dlg.m_progress, &CAdjustProgress::seekRequested, this,
        [this] {
            emit seeked();
            emit stateChanged();
        },
        Qt::QueuedConnection);
}

IMediaPlayer::Status CSonviraMediaPlayer::TransportStatus() const
{
    if (!m_dlg.m_mci.IsOpen())
        return Status::Stopped;
    return m_dlg.m_mci.IsPaused() ? Status::Paused : Status::Playing;
}

IMediaPlayer::Status CSonviraMediaPlayer::PlaybackStatus() const
{
    // No sound comes while the output is lost; the song plays on by itself afterwards.
    const Status status = TransportStatus();
    return status == Status::Playing && m_dlg.IsOutputLost() ? Status::Paused : status;
}

QString CSonviraMediaPlayer::TitleNotice() const
{
    return m_dlg.IsOutputLost() ? WindowTexts::kOutputLostText : QString();
}

QString CSonviraMediaPlayer::CurrentPath() const
{
    return m_dlg.m_mci.IsOpen() ? m_dlg.m_mci.GetPath() : QString();
}

QString CSonviraMediaPlayer::LyricsText() const
{
    return m_dlg.m_mci.IsOpen() ? m_dlg.m_lyrics->Text() : QString();
}

qint64 CSonviraMediaPlayer::LengthMs() const
{
    return m_dlg.m_mci.GetStatus(CMci::MCI_STATUS_LENGTH);
}

qint64 CSonviraMediaPlayer::PositionMs() const
{
    return m_dlg.m_mci.GetStatus(CMci::MCI_STATUS_POSITION);
}

double CSonviraMediaPlayer::Volume() const
{
    // The slider counts in thousandths: 750 is reported as 0.75.
    return m_dlg.m_volume->value() / 1000.0;
}

// Values outside 0 to 1 are clamped, so 1.3 sets 1000. Rounding brings a value returned by Volume
// back to the same slider position instead of possibly one below.
void CSonviraMediaPlayer::SetVolume(double volume)
{
    // The slider's own signal applies it, as when the user drags it.
    m_dlg.m_volume->setValue(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 1000)));
}

int CSonviraMediaPlayer::PlayMode() const
{
    return m_dlg.m_nPlayMode;
}

void CSonviraMediaPlayer::SetPlayMode(int mode)
{
    m_dlg.SetPlayMode(mode);
}

QString CSonviraMediaPlayer::IdleSong() const
{
    // Asked without IsOpen, unlike in CurrentPath, so a song that is no longer open still counts.
    const QString current = m_dlg.m_mci.GetPath();
    if (!current.isEmpty())
        return current;
    const int row = m_dlg.m_listSongs->currentIndex().row();
    if (row >= 0)
        return m_dlg.m_listModel->PathAt(row);
    if (!m_dlg.m_strLastSong.isEmpty())
        return m_dlg.m_strLastSong;
    // value(0) gives an empty string for an empty list, which Play takes as nothing to start.
    return m_dlg.m_arrPaths.value(0);
}

void CSonviraMediaPlayer::Play()
{
    // OnPause both pauses and resumes, so a song already playing must be left alone here; Pause
    // makes the opposite check.
    switch (TransportStatus()) {
    case Status::Playing:
        return;
    case Status::Paused:
        m_dlg.OnPause();
        return;
    case Status::Stopped:
        break;
    }
    const QString song = IdleSong();
    if (song.isEmpty())
        return;
    m_dlg.OpenAndPlay(song);
}

void CSonviraMediaPlayer::Pause()
{
    if (TransportStatus() == Status::Playing)
        m_dlg.OnPause();
}

void CSonviraMediaPlayer::PlayPause()
{
    // With the output lost, a playing song is shown as paused but still counts as playing here, so
    // this pauses it.
    if (TransportStatus() == Status::Stopped)
        Play();
    else
        m_dlg.OnPause();
}

void CSonviraMediaPlayer::Stop()
{
    m_dlg.OnStop();
}

void CSonviraMediaPlayer::Next()
{
    m_dlg.OnNext();
}

void CSonviraMediaPlayer::Previous()
{
    m_dlg.OnPrev();
}

void CSonviraMediaPlayer::SeekTo(qint64 ms)
{
    // The clamp needs an upper end of at least 0 and the ratio a divisor other than 0. In a song
    // of 200000 ms, 50000 gives 0.25 and 250000 gives 1.
    const qint64 length = LengthMs();
    if (length <= 0)
        return;
    // Rounded to a float as a click on the progress bar is, so both land on the same place.
    m_dlg.SeekToRatio(
        static_cast<float>(static_cast<double>(std::clamp<qint64>(ms, 0, length)) / length));
    // Sent from here because the constructor's connection answers only to the progress bar's
    // seekRequested.
    emit seeked();
    emit stateChanged();
}

void CSonviraMediaPlayer::OpenPaths(const QStringList& paths)
{
    m_opener.Open(paths);
}

void CSonviraMediaPlayer::Raise()
{
    m_dlg.ShowFromTray();
}

void CSonviraMediaPlayer::Quit()
{
    m_dlg.Exit();
}
