#pragma once

#include "lyrics/CLyrics.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Follows the song's clock through the lines of its lyrics. It does not poll: each time it looks
// at the clock it sets one timer for the next line's time, and looks again when that fires. A
// seek, a pause or another song is told through Follow, which moves the line at once.
class CLyricsTracker : public QObject
{
    Q_OBJECT

public:
    // Milliseconds of the song as heard.
    using Clock = std::function<qint64()>;

    explicit CLyricsTracker(Clock clock, QObject* parent = nullptr);

    // Starts over with other lyrics; stopped until the next Follow.
    void SetLyrics(const CLyrics& lyrics);
    const CLyrics& Lyrics() const { return m_lyrics; }
    // Looks at the clock now. While running, the next line change is scheduled; stopped, the
    // line stays where the clock is.
    void Follow(bool running);
    void Stop();
    int CurrentLine() const { return m_nLine; }
    bool IsRunning() const { return m_bRunning; }
    // The next change is scheduled (for tests and benchmarks).
    bool IsScheduled() const { return m_timer.isActive(); }

signals:
    void lineChanged(int index);

private:
    void Check(bool fromTimer);

    Clock m_clock;
    CLyrics m_lyrics;
    QTimer m_timer;
    int m_nLine = -1;
    bool m_bRunning = false;
    qint64 m_nLastMs = -1;
};
