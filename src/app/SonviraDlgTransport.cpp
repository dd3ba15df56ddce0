// The player window's transport: what the player core does with the song in hand, shown, and
// the user's clicks on the transport, the play modes, the progress bar and the volume turned
// into the core's verbs.
#include "app/CAdjustProgress.h"
#include "app/CSonviraDlg.h"
#include "app/WindowTexts.h"
#include "audio/TimeText.h"
#include "base/FileName.h"
#include "base/PlayMode.h"
#include "controls/CScrollStatic.h"
#include "lyrics/CDesktopLyrics.h"
#include "platform/IPrompts.h"
#include "playlist/CAlbumTracks.h"
#include "playlist/CPlayOrder.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/CTrackEntry.h"
#include "settings/CSettings.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>

#include <algorithm>

using WindowTexts::kPauseText;
using WindowTexts::kResumeText;
using WindowTexts::kTitlePrompt;

void CSonviraDlg::ConnectPlayer()
{
    connect(&m_player, &CPlayer::songStarted, this, &CSonviraDlg::OnSongStarted);
    connect(&m_player, &CPlayer::stopped, this, &CSonviraDlg::OnStopped);
    connect(&m_player, &CPlayer::songEnded, this, [this](const QString& next) {
        // The next song by the name it is shown by, as its start will show it.
        m_titleLabel->SetText(next.isEmpty() ? next : m_player.SongName(next));
        if (next.isEmpty())
            m_listModel->SetPlayingPath(QString());
    });
    connect(&m_player, &CPlayer::sheetEncodingChanged, this, [this](const QString& sheet) {
        m_listModel->SetSheetEncoding(sheet, m_player.SheetEncoding(sheet));
        const std::optional<CTrackEntry> current = CTrackEntry::FromEntry(m_player.CurrentPath());
        if (!current || current->sheet != sheet)
            return;
        if (m_player.Device().IsOpen())
            m_titleLabel->SetText(SongTitle());
        m_lyrics->ReadSongAgain();
    });
    connect(&m_player, &CPlayer::stateChanged, this, &CSonviraDlg::ShowState);
    connect(&m_player, &CPlayer::lengthChanged, this, &CSonviraDlg::ShowPosition);
    // A mode set from the desktop's media controls moves the bar too.
    connect(&m_player, &CPlayer::playModeChanged, this, &CSonviraDlg::ShowPlayMode);
    connect(&m_player, &CPlayer::volumeChanged, this, &CSonviraDlg::ShowVolume);
    connect(&m_player, &CPlayer::outputAvailabilityChanged, this, &CSonviraDlg::OnOutputAvailable);
    connect(&m_player, &CPlayer::openFailed, this, &CSonviraDlg::OnOpenFailed);
    connect(&m_player, &CPlayer::boundaryReached, this, [this](CPlayer::Boundary boundary) {
        Prompts().Message(this,
                          boundary == CPlayer::Boundary::First
                              ? QStringLiteral("已经是第一首歌曲咯...")
                              : QStringLiteral("已经是最后一首歌曲咯..."),
                          QString());
    });
}

bool CSonviraDlg::PlaySong(const QString& path)
{
    return m_player.PlaySong(path);
}

void CSonviraDlg::OpenAndPlay(const QString& path)
{
    m_player.OpenAndPlay(path);
}

void CSonviraDlg::OnOpenFailed(const CAudioError& error)
{
    // Neither the tip nor the desktop lyrics name a song that could not be opened.
    ShowIdleTrayTip();
    m_lyrics->ForgetFailedSong(error.path);
    // The box names the file as the list shows it.
    Prompts().Message(
        this, CAudioError::Message(error.cause, FileName::Display(error.path), error.detail),
        QStringLiteral("ERROR"), IPrompts::Icon::Error);
}

void CSonviraDlg::OnSongStarted()
{
    StartTick();
    StartTrayTimer();
    m_titleLabel->StartScroll(2, 100);
    m_titleLabel->SetDirection(0);
    m_titleLabel->SetPosY(0);
    m_titleLabel->SetText(SongTitle());
    ShowPlayingRow();
}

void CSonviraDlg::ShowPlayingRow()
{
    const QString path = m_player.CurrentPath();
    m_listModel->SetPlayingPath(path);
    // The length is known once the song is open; no file is opened only for it.
    m_listModel->SetLength(path, m_player.Device().GetStatus(CMci::MCI_STATUS_LENGTH));
    if (const int row = m_listModel->RowOf(path); row >= 0)
        m_listSongs->scrollTo(m_listModel->index(row, CPlaylistModel::ColumnNumber));
}

void CSonviraDlg::OnStopped()
{
    m_listModel->SetPlayingPath(QString());
    m_titleLabel->StopScroll();
    m_titleLabel->SetText(kTitlePrompt);
    StopTick();
    m_traySwing.stop();
    m_progress->setValue(0);
}

void CSonviraDlg::ShowState()
{
    m_pauseButton->setText(m_player.IsPauseOffered() ? kPauseText : kResumeText);
    m_pauseButton->setEnabled(m_player.CanPause());
    // Nothing open after an end that found no next song: a hidden window needs its tick back.
    UpdateTick();
    emit stateChanged();
}

void CSonviraDlg::StartTrayTimer()
{
    // The tick only swings the tray icon; with the swing off it would wake the window every
    // swing interval for nothing.
    if (!m_settings.bAnimated) {
        m_traySwing.stop();
        return;
    }
    // Never faster than the floor: a first run's 0 must not swing the icon every few
    // milliseconds.
    m_traySwing.start(static_cast<int>(std::min<quint32>(m_settings.SwingDelays(), INT32_MAX)));
}

void CSonviraDlg::ShowPlayMode(int mode)
{
    if (!PlayMode::IsValid(mode))
        return;
    m_modeLabel->setText(CPlayOrder::Name(mode));
    m_modeBar->setValue(CPlayOrder::BarPosition(mode));
}

void CSonviraDlg::OnModeBarAction(int action)
{
    // An arrow, a page (a click in the trough) or a wheel turn moves one mode from the one in
    // force; the bands alone would keep 随机 at 100 forever, since one step back lands at 75.
    const bool dragged = action == QAbstractSlider::SliderMove && m_modeBar->isSliderDown();
    const bool step = action == QAbstractSlider::SliderSingleStepAdd ||
                      action == QAbstractSlider::SliderSingleStepSub ||
                      action == QAbstractSlider::SliderPageStepAdd ||
                      action == QAbstractSlider::SliderPageStepSub ||
                      (action == QAbstractSlider::SliderMove && !dragged);
    const int p = m_modeBar->value();
    if (!step || p == CPlayOrder::BarPosition(m_player.PlayMode())) {
        OnModeBarScroll();
        return;
    }
    const int mode = CPlayOrder::StepTowards(m_player.PlayMode(), p);
    ShowPlayMode(mode);
    m_player.SetPlayMode(mode);
}

void CSonviraDlg::SetPlayMode(int mode)
{
    if (!PlayMode::IsValid(mode))
        return;
    // The bar goes to the mode's place, then the window reads it as after the user's move.
    ShowPlayMode(mode);
    OnModeBarScroll();
}

void CSonviraDlg::OnModeBarScroll()
{
    const int mode = CPlayOrder::ModeAt(m_modeBar->value());
    ShowPlayMode(mode);
    m_player.SetPlayMode(mode);
}

void CSonviraDlg::OnTitleClicked()
{
    const QString path = Prompts().OpenFile(this);
    if (path.isEmpty())
        return;
    // An album image or a sheet plays from its first track.
    const QStringList entries = CAlbumTracks::EntriesWithin({path}).constFirst();
    const QString first = entries.isEmpty() ? path : entries.first();
    if (m_player.IsInPlaylist(first))
        return;
    m_player.AppendEntries(entries);
    m_player.OpenAndPlay(first);
}

void CSonviraDlg::OnPause()
{
    m_player.OnPause();
}

void CSonviraDlg::OnStop()
{
    m_player.Stop();
}

void CSonviraDlg::OnPrev()
{
    m_player.OnPrev();
}

void CSonviraDlg::OnNext()
{
    m_player.OnNext();
}

void CSonviraDlg::OnDblclkSongList()
{
    OnPlaySelected();
}

void CSonviraDlg::OnPlaySelected()
{
    const int row = m_listSongs->currentIndex().row();
    if (row < 0)
        return;
    m_player.SetSelected(m_listModel->PathAt(row));
    m_player.PlaySong(m_player.Selected());
}

void CSonviraDlg::OnPlaybackTick()
{
    if (!IsUnseen()) {
        m_titleLabel->Step();
        ShowPosition();
    }
    m_player.PlayOnIfEnded();
}

QString CSonviraDlg::SongTitle() const
{
    return m_player.IsOutputLost() ? CPlayer::kOutputLostText
                                   : m_player.SongName(m_player.CurrentPath());
}

void CSonviraDlg::OnOutputAvailable()
{
    // With no song open the title keeps its prompt and the tip its greeting until one plays.
    if (m_player.Device().IsOpen()) {
        m_titleLabel->SetText(SongTitle());
        ShowTrayTip();
    }
}

void CSonviraDlg::StartTick()
{
    // A new song's first tick comes a whole interval after its start.
    m_playbackTick.stop();
    UpdateTick();
}

void CSonviraDlg::StopTick()
{
    m_playbackTick.stop();
}

void CSonviraDlg::UpdateTick()
{
    // Unseen, the tick would only watch for the end, which the engine signals while a song is
    // open; with nothing open (after an end that found no next song) only the tick notices
    // that a new play mode now has one.
    const bool run = m_player.IsInHand() && (!IsUnseen() || !m_player.Device().IsOpen());
    if (!run)
        m_playbackTick.stop();
    else if (!m_playbackTick.isActive())
        m_playbackTick.start(100);
}

void CSonviraDlg::ShowPosition()
{
    const CMci& mci = m_player.Device();
    const quint32 pos = mci.GetStatus(CMci::MCI_STATUS_POSITION);
    const quint32 len = mci.GetStatus(CMci::MCI_STATUS_LENGTH);
    // The text moves once a second: formatting it on every tick would cost more than the check.
    if (const std::pair<quint32, quint32> seconds{pos / 1000, len / 1000};
        seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        m_timeLabel->setText(TimeText(pos) + QLatin1Char('/') + TimeText(len));
    }

    m_progress->Follow(len == 0 ? 0 : static_cast<int>(static_cast<double>(pos) / len * 10000.0));
}

bool CSonviraDlg::IsUnseen() const
{
    return m_bVisible == 0 || isMinimized();
}

void CSonviraDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // What the hidden window left out, before the first frame.
    if (m_player.IsInHand())
        ShowPosition();
    UpdateTick();
}

void CSonviraDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (m_bFirstFramePainted)
        return;
    m_bFirstFramePainted = true;
    // Once the first frame is out (queued: after it is flushed), the libraries playback needs
    // load beside the running window instead of competing with its start.
    QTimer::singleShot(0, this, [this] { m_player.Device().PreloadLibraries(); });
}

void CSonviraDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Restored from minimised: as when shown again.
    if (m_player.IsInHand() && !m_playbackTick.isActive() && !IsUnseen())
        ShowPosition();
    UpdateTick();
}

void CSonviraDlg::OnSeekRequest(double ratio)
{
    m_player.SeekToRatio(ratio);
}

void CSonviraDlg::OnVolumeScroll(int position)
{
    m_player.SetVolume(position);
    m_volumeLabel->setText(QString::number(position / 10));
}

void CSonviraDlg::ShowVolume(int volume)
{
    m_volume->setValue(volume);
    m_volumeLabel->setText(QString::number(volume / 10));
}

void CSonviraDlg::OnMute()
{
    // The slider and its label follow the core's volume.
    m_player.Mute();
}
