#include "platform/COffThreadRunner.h"

#include <QMetaObject>

#include <mutex>
#include <thread>

// What the owner and its running calls share; the last of them to go frees it.
struct COffThreadRunner::Shared
{
    std::mutex mutex;
    // Null once the owner is gone.
    COffThreadRunner* owner = nullptr;
    int running = 0;
};

COffThreadRunner::COffThreadRunner(QObject* parent)
    : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

COffThreadRunner::~COffThreadRunner()
{
    // Waits at most for a call posting its result, never for one still at work.
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
}

bool COffThreadRunner::Start(std::function<void()> work, std::function<void()> done)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        if (m_shared->running >= kMaxRunning)
            return false;
        ++m_shared->running;
    }
    const quint64 id = m_nextId++;
    m_done.emplace(id, std::move(done));
    // Detached: a thread stuck in the kernel cannot be joined, and the exit must not wait for it.
    std::thread([shared = m_shared, work = std::move(work), id] {
        work();
        const std::lock_guard lock(shared->mutex);
        --shared->running;
        // Posted while the lock keeps the owner alive; Qt drops it should the owner go first.
        if (shared->owner != nullptr) {
            COffThreadRunner* owner = shared->owner;
            QMetaObject::invokeMethod(
                owner, [owner, id] { owner->Finish(id); }, Qt::QueuedConnection);
        }
    }).detach();
    return true;
}

void COffThreadRunner::Finish(quint64 id)
{
    const auto it = m_done.find(id);
    if (it == m_done.end())
        return;
    const std::function<void()> done = std::move(it->second);
    m_done.erase(it);
    done();
}
