/*
 * Stands in for a sound device by counting frames against a clock and ignoring the samples. Write
 * raises m_written, and elapsed time raises m_consumed towards it, worked out whenever a method
 * needs it rather than by a thread. The counts are guarded by m_mutex, and changes of state notify
 * m_wake so that a blocked Write or Drain looks again.
 */
#include "audio/CNullOutput.h"

#include "audio/CSteadyClock.h"

#include <algorithm>

namespace
{
// How far ahead of the clock the engine may write, as with a real device's buffer.
constexpr qint64 kBufferMs = 200;
} // namespace

CNullOutput::CNullOutput() : CNullOutput(std::make_shared<CSteadyClock>()) {}

CNullOutput::CNullOutput(std::shared_ptr<IAudioClock> clock) : m_clock(std::move(clock))
{
    m_clock->Watch(this, [this] { Wake(); });
}

CNullOutput::~CNullOutput()
{
    // The clock is shared and may outlive this object, while its callback uses the mutex and
    // condition here.
    m_clock->Unwatch(this);
}

AudioFormat CNullOutput::Accept(const AudioFormat& source) const
{
    return AudioFormat{std::min(source.sampleRate, kMaxSampleRate),
                       std::min(source.channels, kMaxChannels)};
}

bool CNullOutput::Open(const AudioFormat& format)
{
    std::lock_guard lock(m_mutex);
    m_format = format;
    m_open = format.IsValid();
    m_paused = false;
    m_written = 0;
    m_consumed = 0;
    m_since = m_clock->Now();
    m_wake.notify_all();
    return m_open;
}

void CNullOutput::Close()
{
    std::lock_guard lock(m_mutex);
    m_open = false;
    m_written = 0;
    m_consumed = 0;
    m_wake.notify_all();
}

CNullOutput::Duration CNullOutput::DurationOf(qint64 frames) const
{
    return std::chrono::duration_cast<Duration>(
        std::chrono::nanoseconds(frames * 1'000'000'000LL / std::max(1, m_format.sampleRate)));
}

qint64 CNullOutput::ConsumedAt(TimePoint now) const
{
    if (!m_open || m_paused || now <= m_since)
        return m_consumed;
    const qint64 elapsedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_since).count();
    // Dividing to microseconds first keeps the product small: 10 ms at 44100 Hz is 10000 * 44100 /
    // 1000000 = 441 frames. The result is capped at what was written.
    const qint64 frames = elapsedNs / 1000 * m_format.sampleRate / 1'000'000;
    return std::min(m_written, m_consumed + frames);
}

void CNullOutput::Settle(TimePoint now)
{
    // Needs m_mutex held. At 44100 Hz, 1 ms yields 44 whole frames, which last slightly less;
    // m_since moves by that lesser time and the rest counts at the next call.
    const qint64 consumed = ConsumedAt(now);
    if (consumed >= m_written || m_paused) {
        // Dry or paused: the clock restarts from here once samples flow again.
        m_since = now;
    } else {
        // Advance by whole frames only, so the fractions are not lost between calls.
        m_since += DurationOf(consumed - m_consumed);
    }
    m_consumed = consumed;
}

bool CNullOutput::Write(const float* samples, qint64 frames, const std::atomic<bool>& cancel)
{
    Q_UNUSED(samples);
    const qint64 capacity = std::max<qint64>(1, m_format.sampleRate * kBufferMs / 1000);
    std::unique_lock lock(m_mutex);
    while (frames > 0) {
        if (cancel || !m_open)
            return false;
        const auto now = m_clock->Now();
        Settle(now);
        const qint64 room = capacity - (m_written - m_consumed);
        if (room > 0) {
            const qint64 taken = std::min(room, frames);
            m_written += taken;
            frames -= taken;
            continue;
        }
        // While paused, time frees no room, so only a notification ends the wait. Otherwise it
        // sleeps for at most a quarter of the buffer, 2205 frames or 50 ms at 44100 Hz; the extra
        // frame makes up for rounding down.
        if (m_paused)
            m_clock->Wait(m_wake, lock);
        else
            m_clock->WaitUntil(m_wake, lock, now + DurationOf(std::min(frames, capacity / 4) + 1));
    }
    return true;
}

bool CNullOutput::Drain(const std::atomic<bool>& cancel)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (cancel || !m_open)
            return false;
        const auto now = m_clock->Now();
        Settle(now);
        if (m_consumed >= m_written)
            return true;
        if (m_paused)
            m_clock->Wait(m_wake, lock);
        else
            m_clock->WaitUntil(m_wake, lock, now + DurationOf(m_written - m_consumed));
    }
}

void CNullOutput::Flush()
{
    std::lock_guard lock(m_mutex);
    m_written = 0;
    m_consumed = 0;
    m_since = m_clock->Now();
    m_wake.notify_all();
}

void CNullOutput::SetPaused(bool paused)
{
    std::lock_guard lock(m_mutex);
    // Settled under the old state first: otherwise pausing would drop the frames played since the
    // last settling, and resuming would count the pause as played.
    Settle(m_clock->Now());
    m_paused = paused;
    m_wake.notify_all();
}

qint64 CNullOutput::PlayedFrames() const
{
    std::lock_guard lock(m_mutex);
    return ConsumedAt(m_clock->Now());
}

void CNullOutput::Wake()
{
    // Taking the lock keeps the notification from falling between a waiter's reading of the clock
    // and its wait.
    std::lock_guard lock(m_mutex);
    m_wake.notify_all();
}
