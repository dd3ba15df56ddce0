#pragma once

#include "audio/IAudioOutput.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// A sound output with no sound: it plays like a plain stereo device of at most 48 kHz, taking
// samples at the real-time rate from a short buffer, so the engine's timing, pausing and ending
// behave as with a real device. Tests use it where no sound server runs.
class CNullOutput : public IAudioOutput
{
public:
    static constexpr int kMaxChannels = 2;
    static constexpr int kMaxSampleRate = 48000;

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
    using Clock = std::chrono::steady_clock;

    // Frames consumed by `now`: the clock runs while not paused and stops when the buffer runs dry.
    qint64 ConsumedAt(Clock::time_point now) const;
    // Moves the clock's reference point to `now`.
    void Settle(Clock::time_point now);
    Clock::duration DurationOf(qint64 frames) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    AudioFormat m_format;
    bool m_open = false;
    bool m_paused = false;
    qint64 m_written = 0;
    qint64 m_consumed = 0;
    Clock::time_point m_since;
};
