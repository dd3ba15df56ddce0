#include "platform/COffThreadRunner.h"

#include <QCoreApplication>
#include <QEvent>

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

namespace
{
// The news that call id is done, posted to the owner.
class CDonePost : public QEvent
{
public:
    static QEvent::Type Type()
    {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }

    explicit CDonePost(quint64 runId) : QEvent(Type()), id(runId) {}

    const quint64 id;
};
} // namespace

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
        if (shared->owner != nullptr)
            QCoreApplication::postEvent(shared->owner, new CDonePost(id));
    }).detach();
    return true;
}

void COffThreadRunner::customEvent(QEvent* event)
{
    if (event->type() != CDonePost::Type()) {
        QObject::customEvent(event);
        return;
    }
    // The result was written before the post, under this lock: taking it orders the two for
    // thread checkers too (Qt's own queue lock is a bare futex they do not see).
    {
        const std::lock_guard lock(m_shared->mutex);
    }
    const auto it = m_done.find(static_cast<CDonePost*>(event)->id);
    if (it == m_done.end())
        return;
    const std::function<void()> done = std::move(it->second);
    m_done.erase(it);
    done();
}
