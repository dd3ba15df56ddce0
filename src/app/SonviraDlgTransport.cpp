// The player window's transport: opening and starting songs, pause, stop, previous and next,
// the play modes, the playback tick, seek, volume and mute.
#include "app/CAdjustProgress.h"
#include "app/CSonviraDlg.h"
#include "app/WindowTexts.h"
#include "audio/TimeText.h"
#include "controls/CScrollStatic.h"
#include "platform/FileName.h"
#include "platform/IPrompts.h"
#include "playlist/CPlayOrder.h"
#include "playlist/CPlaylistModel.h"
#include "playlist/PlayMode.h"
#include "settings/CSettings.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableView>

#include <algorithm>
#include <ctime>

using WindowTexts::kOutputLostText;
using WindowTexts::kPauseText;
using WindowTexts::kResumeText;
using WindowTexts::kTitlePrompt;

bool CSonviraDlg::OpenSong(const QString& path)
{
    QString reason;
    if (m_mci.Open(path, &reason))
        return true;
    // The song could not start: the player goes idle (timers too, so no tick arrives while the
    // box is up) and stays usable.
    OnStop();
    // The engine names the file as the program holds it; the box shows it as the list does.
    reason.replace(path, FileName::Display(path));
    Prompts().Message(this, reason, QStringLiteral("ERROR"), IPrompts::Icon::Error);
    return false;
}

bool CSonviraDlg::PlaySong(const QString& path)
{
    if (!OpenSong(path))
        return false;
    PlayCurrent();
    return true;
}

void CSonviraDlg::OpenAndPlay(const QString& path)
{
    AwaitPlaylist();
    SetTitleText(path);
    PlaySong(path);
}

void CSonviraDlg::PlayCurrent()
{
    m_mci.Play();
    m_mci.SetVolume(m_volume->value());
    StartTick();
    StartTrayTimer();
    m_titleLabel->StartScroll(2, 100);
    m_titleLabel->SetDirection(0);
    m_titleLabel->SetPosY(0);
    m_titleLabel->SetText(SongTitle());
    m_bPlaying = 1;
    m_pauseButton->setText(kPauseText);
    m_strLastSong = m_mci.GetPath();
    UpdatePauseButton();
    emit stateChanged();
}

void CSonviraDlg::StartTrayTimer()
{
    // The tick only swings the tray icon; with the swing off it would wake the window every
    // m_nDelays ms for nothing.
    if (m_bAnimated == 0) {
        m_timer2.stop();
        return;
    }
    // Never faster than the least interval the settings file keeps: a first run's 0 must not
    // swing the icon every few milliseconds.
    m_timer2.start(
        static_cast<int>(std::clamp<quint32>(m_nDelays, CSettings::kShortestDelays, INT32_MAX)));
}

void CSonviraDlg::UpdatePauseButton()
{
    m_pauseButton->setEnabled(m_bPlaying != 0);
}

int CSonviraDlg::IsInPlaylist(QString path) const
{
    const CPathList::Key key(path);
    return IsInPlaylist(key.Form());
}

int CSonviraDlg::IsInPlaylist(const CPathList::Stored& path) const
{
    m_pathIndex.Sync(m_arrPaths);
    return m_pathIndex.Contains(m_arrPaths, path) ? 1 : 0;
}

QString CSonviraDlg::GetNextSong()
{
    AwaitPlaylist();
    // Seeded with the time in whole seconds on every call, so two draws within one second
    // pick the same entry.
    return CPlayOrder::NextSong(m_nPlayMode, m_arrPaths, m_mci.GetPath(),
                                static_cast<quint32>(std::time(nullptr)));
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
    if (!step || p == CPlayOrder::BarPosition(m_nPlayMode)) {
        OnModeBarScroll();
        return;
    }
    const int mode = CPlayOrder::StepTowards(m_nPlayMode, p);
    m_nPlayMode = mode;
    ShowPlayMode(mode);
    emit stateChanged();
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
    m_nPlayMode = mode;
    ShowPlayMode(mode);
    emit stateChanged();
}

void CSonviraDlg::OnTitleClicked()
{
    const QString path = Prompts().OpenFile(this);
    if (path.isEmpty() || IsInPlaylist(path))
        return;
    AppendPaths({path});
    OpenAndPlay(path);
}

void CSonviraDlg::OnPause()
{
    if (m_pauseButton->text() == kPauseText) {
        m_mci.Pause();
        m_bPlaying = 0;
        m_pauseButton->setText(kResumeText);
    } else {
        m_mci.Resume();
        m_bPlaying = 1;
        m_pauseButton->setText(kPauseText);
    }
    emit stateChanged();
}

void CSonviraDlg::OnStop()
{
    m_mci.Stop();
    m_titleLabel->StopScroll();
    m_titleLabel->SetText(kTitlePrompt);
    SetTitleText(kTitlePrompt);
    StopTick();
    m_timer2.stop();
    m_progress->setValue(0);
    m_bPlaying = 0;
    UpdatePauseButton();
    emit stateChanged();
}

void CSonviraDlg::OnPrev()
{
    // With duplicate entries a later match moves back again, as the walk always did.
    for (qsizetype i = m_arrPaths.indexOf(m_mci.GetPath()); i >= 0;
         i = m_arrPaths.indexOf(m_mci.GetPath(), i + 1)) {
        if (i == 0) {
            Prompts().Message(this, QStringLiteral("已经是第一首歌曲咯..."), QString());
        } else {
            if (!PlaySong(m_arrPaths.at(i - 1)))
                return;
        }
    }
}

void CSonviraDlg::OnNext()
{
    const qsizetype i = m_arrPaths.indexOf(m_mci.GetPath());
    if (i < 0)
        return;
    if (i == m_arrPaths.size() - 1) {
        Prompts().Message(this, QStringLiteral("已经是最后一首歌曲咯..."), QString());
        return;
    }
    PlaySong(m_arrPaths.at(i + 1));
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
    m_strSelected = m_listModel->PathAt(row);
    PlaySong(m_strSelected);
}

void CSonviraDlg::OnTimer(int id)
{
    if (id == 2) {
        AnimateTray();
        return;
    }
    if (id != 1)
        return;

    if (!IsUnseen()) {
        m_titleLabel->Step();
        ShowPosition();
    }
    PlayOnIfEnded();
}

void CSonviraDlg::OnSongEnded()
{
    // The news may be stale (a stop came first, or another song opened): then the check below
    // finds nothing to do, or the tick is off.
    if (m_bTicking)
        PlayOnIfEnded();
}

QString CSonviraDlg::SongTitle() const
{
    return m_bOutputLost ? kOutputLostText : FileName::Display(m_mci.GetPath());
}

void CSonviraDlg::OnOutputAvailable(bool available)
{
    if (m_bOutputLost == !available)
        return;
    m_bOutputLost = !available;
    // With no song open the title keeps its prompt and the tip its greeting until one plays.
    if (m_mci.IsOpen()) {
        m_titleLabel->SetText(SongTitle());
        ShowTrayTip();
    }
    emit stateChanged();
}

void CSonviraDlg::PlayOnIfEnded()
{
    // The song has ended when the device says it reached the end of the media, or when
    // nothing is open any more.
    if (m_mci.IsOpen() && !m_mci.IsAtEnd())
        return;
    const QString next = GetNextSong();
    m_titleLabel->SetText(next);
    if (next.isEmpty()) {
        m_mci.Stop();
        m_bPlaying = 0;
        emit stateChanged();
        // Nothing is open now, so no end will be signalled: a hidden window needs its tick back.
        UpdateTick();
        return;
    }
    PlaySong(next);
}

void CSonviraDlg::StartTick()
{
    m_bTicking = true;
    // A new song's first tick comes a whole interval after its start.
    m_timer1.stop();
    UpdateTick();
}

void CSonviraDlg::StopTick()
{
    m_bTicking = false;
    m_timer1.stop();
}

void CSonviraDlg::UpdateTick()
{
    // Unseen, the tick would only watch for the end, which the engine signals while a song is
    // open; with nothing open (after an end that found no next song) only the tick notices
    // that a new play mode now has one.
    const bool run = m_bTicking && (!IsUnseen() || !m_mci.IsOpen());
    if (!run)
        m_timer1.stop();
    else if (!m_timer1.isActive())
        m_timer1.start(100);
}

void CSonviraDlg::ShowPosition()
{
    const quint32 pos = m_mci.GetStatus(CMci::MCI_STATUS_POSITION);
    const quint32 len = m_mci.GetStatus(CMci::MCI_STATUS_LENGTH);
    // The text moves once a second: formatting it on every tick would cost more than the check.
    if (const std::pair<quint32, quint32> seconds{pos / 1000, len / 1000};
        seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        m_timeLabel->setText(TimeText(pos) + QLatin1Char('/') + TimeText(len));
    }

    const int value = len == 0 ? 0 : static_cast<int>(static_cast<double>(pos) / len * 10000.0);
    const int shown = m_progress->value();
    const qint64 span = std::max(1, m_progress->width());
    const auto pixel = [span](int v) { return static_cast<qint64>(v) * span / 10000; };
    if (value == shown || (pixel(value) == pixel(shown) && value != 0 && value != 10000))
        return;
    // QProgressBar repaints at once, a frame of its own; after this it is painted with the
    // title's step, in the same frame.
    m_progress->setUpdatesEnabled(false);
    m_progress->setValue(value);
    m_progress->setUpdatesEnabled(true);
}

bool CSonviraDlg::IsUnseen() const
{
    return m_bVisible == 0 || isMinimized();
}

void CSonviraDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // What the hidden window left out, before the first frame.
    if (m_bTicking)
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
    QTimer::singleShot(0, this, [this] { m_mci.PreloadLibraries(); });
}

void CSonviraDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Restored from minimised: as when shown again.
    if (m_bTicking && !m_timer1.isActive() && !IsUnseen())
        ShowPosition();
    UpdateTick();
}

void CSonviraDlg::OnSeekRequest()
{
    SeekToRatio(m_progress->m_fRatio);
}

void CSonviraDlg::SeekToRatio(double share)
{
    if (!m_mci.IsOpen())
        return;
    const quint32 length = m_mci.GetStatus(CMci::MCI_STATUS_LENGTH);
    // Bounded, since a negative or oversized double converted to quint32 is undefined.
    const double ratio = std::clamp(share, 0.0, 1.0);
    const auto target = static_cast<quint32>(static_cast<double>(length) * ratio);
    m_mci.Seek(target);
    m_mci.Resume();
    m_mci.Play();
    // The seek leaves the sound playing, so the window says so too.
    m_bPlaying = 1;
    m_pauseButton->setText(kPauseText);
    UpdatePauseButton();
    emit stateChanged();
}

void CSonviraDlg::OnVolumeScroll(int position)
{
    m_mci.SetVolume(position);
    m_volumeLabel->setText(QString::number(position / 10));
}

void CSonviraDlg::OnMute()
{
    m_mci.SetVolume(0);
    m_volume->setValue(0);
    m_volumeLabel->setText(QStringLiteral("0"));
}
