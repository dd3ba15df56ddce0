#pragma once

#include "audio/IAudioClock.h"
#include "audio/IAudioOutput.h"

#include <condition_variable>
#include <memory>
#include <mutex>

// A sound output with no sound: it plays like a plain stereo device of at most 48 kHz, taking
// samples at the real-time rate from a short buffer, so the engine's timing, pausing and ending
// behave as with a real device. Tests use it where no sound server runs, on a clock they step
// where they need no real time.
class CNullOutput : public IAudioOutput
{
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kMaxSampleRate = 48000;

    // Plays in real time.
    CNullOutput();
    explicit CNullOutput(std::shared_ptr<IAudioClock> clock);
    ~CNullOutput() override;
    CNullOutput(const CNullOutput&) = delete;
    CNullOutput& operator=(const CNullOutput&) = delete;

    AudioFormat Accept(const AudioFormat& source) const override;
    bool Open(const AudioFormat& format) override;
    void Close() override;
    bool Write(const float* samples, qint64 frames, const std::atomic<bool>& cancel) override;
    bool Drain(const std::atomic<bool>& cancel) override;
    void Flush() override;
    void SetPaused(bool paused) override;
    qint64 PlayedFrames() const override;
    void Wake() override;
    bool IsBroken() const override { return false; }

private:
    using TimePoint = IAudioClock::TimePoint;
    using Duration = TimePoint::duration;

    // Frames consumed by `now`: the clock runs while not paused and stops when the buffer runs dry.
    qint64 ConsumedAt(TimePoint now) const;
    // Moves the clock's reference point to `now`.
    void Settle(TimePoint now);
    Duration DurationOf(qint64 frames) const;

    const std::shared_ptr<IAudioClock> m_clock;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    AudioFormat m_format;
    bool m_open = false;
    bool m_paused = false;
    qint64 m_written = 0;
    qint64 m_consumed = 0;
    TimePoint m_since;
};
