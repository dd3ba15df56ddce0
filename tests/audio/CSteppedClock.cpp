#include "CSteppedClock.h"

#include <algorithm>

namespace
{
// The jumps a thread had seen at its last look at a stepped clock, so that a waiter that read
// the time before the latest jump does not pass for one that has caught up with it.
struct SeenJumps
{
    const CSteppedClock* clock = nullptr;
    quint64 jumps = 0;
};
thread_local SeenJumps t_seen;
} // namespace

// Far from the epoch, so that no time before the start is needed.
CSteppedClock::CSteppedClock() : m_start(TimePoint{} + std::chrono::hours(1)), m_now(m_start) {}

IAudioClock::TimePoint CSteppedClock::Now() const
{
    std::lock_guard guard(m_mutex);
    t_seen = SeenJumps{this, m_jumps};
    return m_now;
}

CSteppedClock::Ms CSteppedClock::Elapsed() const
{
    std::lock_guard guard(m_mutex);
    return std::chrono::duration_cast<Ms>(m_now - m_start);
}

void CSteppedClock::Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock)
{
    Park(wake, lock, TimePoint::max());
}

void CSteppedClock::WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                              TimePoint deadline)
{
    Park(wake, lock, deadline);
}

void CSteppedClock::Park(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                         TimePoint deadline)
{
    std::list<Waiter>::iterator self;
    {
        std::lock_guard guard(m_mutex);
        if (deadline <= m_now)
            return;
        const quint64 seen = t_seen.clock == this ? t_seen.jumps : 0;
        self = m_waiters.insert(m_waiters.end(), Waiter{seen, deadline});
    }
    m_waitersChanged.notify_all();
    // A jump tells the watchers, which notify `wake` under its mutex: this thread holds that
    // mutex until it waits, so the notification is not lost.
    wake.wait(lock);
    std::lock_guard guard(m_mutex);
    m_waiters.erase(self);
}

void CSteppedClock::Watch(const void* key, std::function<void()> onJump)
{
    std::lock_guard guard(m_watchMutex);
    m_watchers[key] = std::move(onJump);
}

void CSteppedClock::Unwatch(const void* key)
{
    std::lock_guard guard(m_watchMutex);
    m_watchers.erase(key);
}

void CSteppedClock::JumpTo(TimePoint to)
{
    {
        std::lock_guard guard(m_mutex);
        m_now = std::max(m_now, to);
        ++m_jumps;
    }
    std::lock_guard guard(m_watchMutex);
    for (const auto& [key, onJump] : m_watchers)
        onJump();
}

void CSteppedClock::Jump(Ms span)
{
    JumpTo(Now() + span);
}

bool CSteppedClock::AwaitWaiter(const std::function<bool()>& stop, TimePoint* earliest,
                                bool* stopped)
{
    const auto giveUp = std::chrono::steady_clock::now() + kBound;
    for (;;) {
        // `stop` reads the player, which reads this clock: asked without the clock's lock.
        if (stop && stop()) {
            *stopped = true;
            return false;
        }
        std::unique_lock lock(m_mutex);
        const auto caughtUp = [this] {
            return std::any_of(m_waiters.begin(), m_waiters.end(),
                               [this](const Waiter& w) { return w.seen == m_jumps; });
        };
        // Without a stop condition only a waiter ends the wait; with one it is asked again often.
        const auto slice = stop ? std::chrono::milliseconds(2) : kBound;
        if (m_waitersChanged.wait_for(lock, slice, caughtUp)) {
            *earliest = TimePoint::max();
            for (const Waiter& w : m_waiters) {
                if (w.seen == m_jumps)
                    *earliest = std::min(*earliest, w.deadline);
            }
            return true;
        }
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
    }
}

bool CSteppedClock::Run(Ms span, const std::function<bool()>& stop)
{
    const TimePoint target = Now() + span;
    // A jump that moves no time: whoever waits now looks at the device's last command first.
    JumpTo(target - span);
    for (;;) {
        TimePoint earliest;
        bool stopped = false;
        if (!AwaitWaiter(stop, &earliest, &stopped))
            return stopped;
        const TimePoint now = Now();
        if (now >= target)
            return true;
        JumpTo(std::min(target, earliest));
    }
}
