#include "lyrics/CLyricsTracker.h"

#include <algorithm>
#include <limits>

namespace
{
// A clock that stood still since the last look (a pause nobody told of) is looked at again no
// sooner than this, so a missed pause costs little and never spins.
constexpr qint64 kStillClockMs = 50;
} // namespace

CLyricsTracker::CLyricsTracker(Clock clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    // A coarse timer may fire up to 5% late, which at a distant line would be far too late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { Check(true); });
}

void CLyricsTracker::SetLyrics(const CLyrics& lyrics)
{
    m_timer.stop();
    m_bRunning = false;
    m_lyrics = lyrics;
    m_nLastMs = -1;
    if (m_nLine != -1) {
        m_nLine = -1;
        emit lineChanged(m_nLine);
    }
}

void CLyricsTracker::Follow(bool running)
{
    m_bRunning = running;
    Check(false);
}

void CLyricsTracker::Stop()
{
    m_bRunning = false;
    m_timer.stop();
}

void CLyricsTracker::Check(bool fromTimer)
{
    const qint64 now = m_clock();
    const int line = m_lyrics.LineAt(now);
    const bool still = fromTimer && now == m_nLastMs;
    m_nLastMs = now;
    if (line != m_nLine) {
        m_nLine = line;
        emit lineChanged(line);
    }
    const qint64 next = m_lyrics.NextChangeAfter(now);
    if (!m_bRunning || next < 0) {
        m_timer.stop();
        return;
    }
    qint64 wait = std::max<qint64>(next - now, 1);
    if (still)
        wait = std::max(wait, kStillClockMs);
    m_timer.start(static_cast<int>(std::min<qint64>(wait, std::numeric_limits<int>::max())));
}
