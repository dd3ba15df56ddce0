/*
 * Runs time since construction m_speed times faster, by scaling the steady clock's distance from
 * m_origin.
 */
#include "CFastClock.h"

CFastClock::CFastClock(int speed) : m_origin(std::chrono::steady_clock::now()), m_speed(speed) {}

IAudioClock::TimePoint CFastClock::Now() const
{
    return m_origin + (std::chrono::steady_clock::now() - m_origin) * m_speed;
}

void CFastClock::Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock)
{
    wake.wait(lock);
}

// At speed 10, a deadline 500 ms after m_origin is reached 50 real ms after it.
void CFastClock::WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                           TimePoint deadline)
{
    // The real moment at which this clock reaches the deadline.
    wake.wait_until(lock, m_origin + (deadline - m_origin) / m_speed);
}
