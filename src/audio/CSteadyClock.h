#pragma once

#include "audio/IAudioClock.h"

// Real time: std::chrono::steady_clock and the condition variable's own timed wait.
class CSteadyClock : public IAudioClock
{
public:
    TimePoint Now() const override;
    void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock) override;
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline) override;
};
