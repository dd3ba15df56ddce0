/*
 * Backs IAudioClock with the real monotonic clock and plain condition-variable waits; these may
 * return early, so callers recheck their own condition.
 */
#include "audio/CSteadyClock.h"

IAudioClock::TimePoint CSteadyClock::Now() const
{
    return std::chrono::steady_clock::now();
}

void CSteadyClock::Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock)
{
    wake.wait(lock);
}

void CSteadyClock::WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                             TimePoint deadline)
{
    wake.wait_until(lock, deadline);
}
