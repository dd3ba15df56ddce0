#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// The time an output without a device plays by. The program's is the real monotonic clock
// (CSteadyClock); a test hands in one it steps, so that what plays in a second of the song takes
// no second of the test.
class IAudioClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~IAudioClock() = default;

    virtual TimePoint Now() const = 0;
    // Blocks on `wake`, whose mutex `lock` holds, until it is notified (or wakes spuriously) or,
    // with a deadline, until the clock reaches `deadline`.
    virtual void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock) = 0;
    virtual void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                           TimePoint deadline) = 0;
    // A clock that jumps calls `onJump` after each jump, so that a waiter whose deadline it
    // passed looks again; `onJump` must not call back into the clock's jumps. The real clock
    // never jumps and keeps nothing.
    virtual void Watch(const void* /*key*/, std::function<void()> /*onJump*/) {}
    virtual void Unwatch(const void* /*key*/) {}
};
