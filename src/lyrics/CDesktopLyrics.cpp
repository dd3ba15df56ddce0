#include "lyrics/CDesktopLyrics.h"

#include "audio/CMci.h"
#include "base/FileName.h"
#include "lyrics/CDesktopLyricsWindow.h"
#include "lyrics/CLyricsFill.h"
#include "lyrics/CLyricsLoader.h"
#include "platform/AppInfo.h"
#include "playlist/CTrackTitles.h"
#include "settings/CLyricsSettingsFile.h"
#include "tag/CTagReader.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace
{
const QString kProgramName = AppInfo::ProductName();
// The fill moves word by word (character by character without word times): a frame at each
// word's start, one more within a long word now and then, and never more often than the
// shortest step, however fast the words come. Painting at the screen's rate would cost several
// times as much, for a sweep the eye hardly tells from this.
constexpr qint64 kShortestFillStepMs = 100;
constexpr qint64 kLongestFillStepMs = 250;
constexpr int kSizeStep = 2;

QAction* MakeAction(QObject* owner, const QString& text, const QString& name, bool checkable)
{
    auto* action = new QAction(text, owner);
    action->setObjectName(name);
    action->setCheckable(checkable);
    return action;
}

QAction* MakeSeparator(QObject* owner)
{
    auto* separator = new QAction(owner);
    separator->setSeparator(true);
    return separator;
}

QString OffsetsPath(const QString& iniPath)
{
    return QFileInfo(iniPath).dir().filePath(QString::fromLatin1(CLyricsOffsets::kFileName));
}
} // namespace

CDesktopLyrics::CDesktopLyrics(const CMci& mci, QString ownLyricsDir, QObject* parent)
    : QObject(parent), m_mci(mci), m_strOwnDir(std::move(ownLyricsDir)),
      m_tracker([this] { return PositionMs(); }), m_window(std::make_unique<CDesktopLyricsWindow>())
{
    m_fillTimer.setSingleShot(true);
    m_fillTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_fillTimer, &QTimer::timeout, this, &CDesktopLyrics::StepFill);
    connect(&m_tracker, &CLyricsTracker::lineChanged, this, [this](int index) {
        ShowLine(index);
        StepFill();
    });

    m_toggle = MakeAction(this, QStringLiteral("桌面歌词"), QStringLiteral("lyricsAction"), true);
    m_toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(m_toggle, &QAction::triggered, this, &CDesktopLyrics::SetShown);
    m_lock =
        MakeAction(this, QStringLiteral("锁定桌面歌词"), QStringLiteral("lyricsLockAction"), true);
    m_lock->setEnabled(false);
    connect(m_lock, &QAction::triggered, this, &CDesktopLyrics::SetLocked);
    m_bigger =
        MakeAction(this, QStringLiteral("放大歌词"), QStringLiteral("lyricsBiggerAction"), false);
    connect(m_bigger, &QAction::triggered, this,
            [this] { SetPixelSize(m_settings.nSize + kSizeStep); });
    m_smaller =
        MakeAction(this, QStringLiteral("缩小歌词"), QStringLiteral("lyricsSmallerAction"), false);
    connect(m_smaller, &QAction::triggered, this,
            [this] { SetPixelSize(m_settings.nSize - kSizeStep); });

    m_earlier = MakeAction(this, QStringLiteral("提前 0.1 秒"),
                           QStringLiteral("lyricsEarlierAction"), false);
    connect(m_earlier, &QAction::triggered, this, [this] { ShiftBy(CLyricsOffsets::kStepMs); });
    m_later =
        MakeAction(this, QStringLiteral("延后 0.1 秒"), QStringLiteral("lyricsLaterAction"), false);
    connect(m_later, &QAction::triggered, this, [this] { ShiftBy(-CLyricsOffsets::kStepMs); });
    m_resetOffset =
        MakeAction(this, QStringLiteral("恢复"), QStringLiteral("lyricsResetOffsetAction"), false);
    connect(m_resetOffset, &QAction::triggered, this, &CDesktopLyrics::ResetOffset);

    // Its own menu, while it takes clicks.
    m_window->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_window->addActions({m_bigger, m_smaller, MakeSeparator(this), m_earlier, m_later,
                          m_resetOffset, MakeSeparator(this), m_lock, m_toggle});
    m_window->SetPixelSize(m_settings.nSize);
    ShowLine(-1);
}

CDesktopLyrics::~CDesktopLyrics() = default;

void CDesktopLyrics::AttachTo(QWidget& window, QMenu& menu, QAction* before)
{
    menu.insertActions(before, {m_toggle, m_lock});
    window.addAction(m_toggle);
}

void CDesktopLyrics::FollowSkinOf(QWidget& text, QWidget& accent)
{
    m_textSample = &text;
    m_accentSample = &accent;
    text.installEventFilter(this);
    accent.installEventFilter(this);
    TakeSkinColours();
}

bool CDesktopLyrics::eventFilter(QObject* watched, QEvent* event)
{
    // A new skin re-polishes every widget; the samples' palettes then hold its colours.
    if ((watched == m_textSample || watched == m_accentSample) &&
        (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange))
        QMetaObject::invokeMethod(this, &CDesktopLyrics::TakeSkinColours, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void CDesktopLyrics::TakeSkinColours()
{
    if (m_textSample == nullptr || m_accentSample == nullptr)
        return;
    // Before they are first shown, the samples have not met the style sheet yet.
    m_textSample->ensurePolished();
    m_accentSample->ensurePolished();
    m_window->SetColours(m_textSample->palette().color(QPalette::WindowText),
                         m_accentSample->palette().color(QPalette::WindowText));
}

void CDesktopLyrics::LoadState(const QString& iniPath)
{
    m_settings = CLyricsSettingsFile::Load(iniPath);
    m_window->SetPixelSize(m_settings.nSize);
    // A place on a screen that is no longer there is forgotten.
    const QPoint topLeft(m_settings.nX, m_settings.nY);
    if (m_settings.bPlaced != 0 &&
        QGuiApplication::screenAt(QRect(topLeft, m_window->LaidOutSize()).center()) != nullptr)
        m_window->move(topLeft);
    else
        m_settings.bPlaced = 0;
    SetLocked(m_settings.bLocked != 0);
    const bool shown = m_settings.bShow != 0;
    m_toggle->setChecked(shown);
    m_lock->setEnabled(shown);
    // The window comes up after the player's own, so that it lies above it even where no
    // window manager keeps it there.
    if (shown)
        QMetaObject::invokeMethod(
            this, [this] { SetShown(IsShown()); }, Qt::QueuedConnection);
    m_offsets.Load(OffsetsPath(iniPath));
    if (!m_strSong.isEmpty()) {
        Load(m_strSong);
        Refresh();
    }
}

CLyricsSettings CDesktopLyrics::State() const
{
    CLyricsSettings state = m_settings;
    state.bShow = IsShown() ? 1 : 0;
    // Once the window has stood somewhere, that is its place next time too.
    if (m_settings.bPlaced != 0 || m_bEverShown) {
        state.bPlaced = 1;
        state.nX = m_window->x();
        state.nY = m_window->y();
    }
    return state;
}

CSafeSave::Result CDesktopLyrics::SaveState(const QString& iniPath) const
{
    const CSafeSave::Result settings = CLyricsSettingsFile::Save(iniPath, State());
    const CSafeSave::Result offsets = m_offsets.Save(OffsetsPath(iniPath));
    return settings ? offsets : settings;
}

bool CDesktopLyrics::IsShown() const
{
    return m_toggle->isChecked();
}

void CDesktopLyrics::SetShown(bool shown)
{
    m_toggle->setChecked(shown);
    m_lock->setEnabled(shown);
    if (!shown) {
        m_tracker.Stop();
        m_fillTimer.stop();
        m_window->hide();
        return;
    }
    if (!m_window->isVisible()) {
        if (m_settings.bPlaced == 0 && !m_bEverShown)
            m_window->move(m_window->DefaultPlace());
        m_bEverShown = true;
        m_window->show();
    }
    Follow();
}

void CDesktopLyrics::Close()
{
    m_tracker.Stop();
    m_fillTimer.stop();
    m_window->hide();
}

void CDesktopLyrics::SetLocked(bool locked)
{
    m_settings.bLocked = locked ? 1 : 0;
    m_lock->setChecked(locked);
    m_window->SetLocked(locked);
}

void CDesktopLyrics::SetPixelSize(int pixels)
{
    m_settings.nSize =
        std::clamp(pixels, CLyricsSettings::kSmallestSize, CLyricsSettings::kLargestSize);
    m_window->SetPixelSize(m_settings.nSize);
    m_bigger->setEnabled(m_settings.nSize < CLyricsSettings::kLargestSize);
    m_smaller->setEnabled(m_settings.nSize > CLyricsSettings::kSmallestSize);
    StepFill();
}

qint64 CDesktopLyrics::PositionMs() const
{
    return m_mci.GetStatus(CMci::MCI_STATUS_POSITION);
}

bool CDesktopLyrics::IsPlaying() const
{
    return m_mci.IsOpen() && !m_mci.IsPaused() && !m_mci.IsAtEnd();
}

void CDesktopLyrics::Follow()
{
    // The device keeps the path of a stopped song; its name stays in view until the next. A
    // song that could not be opened keeps the path too, but nothing of it is shown.
    QString song = m_mci.GetPath();
    if (m_mci.IsOpen() || song != m_strFailed)
        m_strFailed.clear();
    else
        song.clear();
    if (song != m_strSong)
        Load(song);
    Refresh();
}

void CDesktopLyrics::ReadSongAgain()
{
    Load(m_strSong);
    Refresh();
}

void CDesktopLyrics::ForgetFailedSong(const QString& path)
{
    m_strFailed = path;
    Follow();
}

void CDesktopLyrics::Refresh()
{
    m_bPlaying = IsPlaying();
    if (!IsShown())
        return;
    m_tracker.Follow(m_bPlaying);
    // The line may be the same after a seek or a pause; the fill still moves.
    ShowLine(m_tracker.CurrentLine());
    StepFill();
}

void CDesktopLyrics::Load(const QString& song)
{
    m_strSong = song;
    // A track of an album image goes by its sheet's title.
    const std::optional<CTrackTexts> track =
        m_trackTitles ? m_trackTitles->TextsOf(song) : CTrackTitles().TextsOf(song);
    m_strTrackTitle = track ? track->title : QString();
    // A track's image holds the whole album, so its tags name no track.
    m_tags = song.isEmpty() || track ? CTagInfo()
                                     : CTagReader::ReadWithin(song, CTagReader::kWindowBound);
    CLyricsLoader::Result loaded;
    if (!song.isEmpty())
        loaded = CLyricsLoader::LoadFor(song, m_strOwnDir, m_trackTitles);
    m_strLrc = loaded.path;
    m_lyrics = std::move(loaded.lyrics);
    m_nOwnOffsetMs = m_lyrics.nOffsetMs;
    m_lyrics.Shift(m_offsets.ExtraFor(song));
    // Only timed lines can be moved in time.
    for (QAction* action : {m_earlier, m_later, m_resetOffset})
        action->setEnabled(m_lyrics.bSynced);
    m_tracker.SetLyrics(m_lyrics.SpreadOver(m_mci.GetStatus(CMci::MCI_STATUS_LENGTH)));
    ShowLine(m_tracker.CurrentLine());
}

void CDesktopLyrics::ShiftBy(qint64 deltaMs)
{
    if (!m_lyrics.bSynced)
        return;
    m_offsets.Adjust(m_strSong, m_strLrc, m_nOwnOffsetMs, deltaMs);
    Load(m_strSong);
    Refresh();
}

void CDesktopLyrics::ResetOffset()
{
    if (!m_lyrics.bSynced)
        return;
    m_offsets.Reset(m_strSong, m_strLrc);
    Load(m_strSong);
    Refresh();
}

QString CDesktopLyrics::Heading() const
{
    const auto named = [](const QString& title, const QString& artist) {
        return artist.isEmpty() ? title : title + QStringLiteral(" - ") + artist;
    };
    if (!m_lyrics.strTitle.isEmpty())
        return named(m_lyrics.strTitle, m_lyrics.strArtist);
    if (m_strSong.isEmpty())
        return kProgramName;
    if (!m_strTrackTitle.isEmpty())
        return m_strTrackTitle;
    // The tags' name in the lyrics' own "title - artist" form.
    if (!m_tags.title.isEmpty())
        return named(m_tags.title, m_tags.artist);
    return FileName::Display(QFileInfo(m_strSong).completeBaseName());
}

void CDesktopLyrics::ShowLine(int index)
{
    const QList<LyricLine>& lines = m_tracker.Lyrics().arrLines;
    if (lines.isEmpty()) {
        m_window->SetRows(Heading(), QString());
        m_window->SetFill(-1, 0, 0, 0.0);
        return;
    }
    if (index < 0) {
        m_window->SetRows(Heading(), lines.first().text);
        m_window->SetFill(-1, 0, 0, 0.0);
        return;
    }
    QString rows[CDesktopLyricsWindow::kRows];
    rows[RowOf(index)] = lines.at(index).text;
    if (index + 1 < lines.size())
        rows[RowOf(index + 1)] = lines.at(index + 1).text;
    m_window->SetRows(rows[0], rows[1]);
}

void CDesktopLyrics::StepFill()
{
    m_fillTimer.stop();
    const CLyrics& timed = m_tracker.Lyrics();
    const int index = m_tracker.CurrentLine();
    if (!IsShown() || index < 0 || timed.bSpread) {
        m_window->SetFill(-1, 0, 0, 0.0);
        return;
    }
    const LyricLine& line = timed.arrLines.at(index);
    const qint64 lineEnd =
        index + 1 < timed.arrLines.size()
            ? timed.arrLines.at(index + 1).timeMs
            : std::max<qint64>(m_mci.GetStatus(CMci::MCI_STATUS_LENGTH), line.timeMs);
    const qint64 now = PositionMs();
    const CLyricsFill fill = CLyricsFill::At(line, lineEnd, now);
    const int row = RowOf(index);
    m_window->SetFill(row, fill.from, fill.to, fill.fraction);
    if (!m_bPlaying || line.text.isEmpty())
        return;
    qint64 wait = -1;
    if (fill.IsMoving(now))
        wait = std::clamp(fill.endMs - now, kShortestFillStepMs, kLongestFillStepMs);
    else if (fill.resumeMs > now)
        wait = fill.resumeMs - now;
    if (wait >= 0)
        m_fillTimer.start(static_cast<int>(std::clamp<qint64>(wait, 1, INT32_MAX)));
}
