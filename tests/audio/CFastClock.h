#pragma once

#include "audio/IAudioClock.h"

// A clock for CNullOutput that runs a whole number of times faster than real time: songs play
// through at that speed with every thread and timer of the program running as it does, for runs
// too long to wait for in real time.
class CFastClock : public IAudioClock
{
public:
    explicit CFastClock(int speed);

    TimePoint Now() const override;
    void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock) override;
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline) override;

private:
    const TimePoint m_origin;
    const int m_speed;
};
