#pragma once

#include "audio/IAudioClock.h"

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <list>
#include <map>

// A clock for CNullOutput that only moves when the test moves it, so that a song plays as fast
// as the machine decodes it and every position is an exact function of the time the test gave.
class CSteppedClock : public IAudioClock
{
public:
    using Ms = std::chrono::milliseconds;

    CSteppedClock();

    TimePoint Now() const override;
    void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock) override;
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline) override;
    void Watch(const void* key, std::function<void()> onJump) override;
    void Unwatch(const void* key) override;

    // Moves the time on by `span` in one jump, waiting for nobody: for a song that is not
    // playing, or an output whose thread is stuck elsewhere.
    void Jump(Ms span);
    // Plays `span`: moves the time on in the steps the output waits for, each one once the
    // output's thread waits on the clock again (its buffer full, paused or draining), so that the
    // output never runs dry because the test went faster than the decoder. Returns once the
    // output waits at the end of `span`, or once `stop` holds; false when the output's thread did
    // not come back to the clock within kBound of real time (it stopped playing).
    bool Run(Ms span, const std::function<bool()>& stop = {});
    // The time moved on since construction.
    Ms Elapsed() const;

    static constexpr Ms kBound{10000};

private:
    struct Waiter
    {
        // The jumps the waiter's thread had seen when it last read the time.
        quint64 seen;
        TimePoint deadline;
    };

    void Park(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
              TimePoint deadline);
    void JumpTo(TimePoint to);
    // Waits until a thread waits on the clock having seen the latest jump, or `stop` holds; the
    // earliest deadline of such waiters then, nothing when it stopped or gave up (`*stopped`).
    bool AwaitWaiter(const std::function<bool()>& stop, TimePoint* earliest, bool* stopped);

    const TimePoint m_start;
    mutable std::mutex m_mutex;
    std::condition_variable m_waitersChanged;
    TimePoint m_now;
    quint64 m_jumps = 0;
    std::list<Waiter> m_waiters;
    // Held while the watchers are told of a jump, so none goes away meanwhile.
    std::mutex m_watchMutex;
    std::map<const void*, std::function<void()>> m_watchers;
};
