#include "playlist/CFolderScanner.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace
{
// A batch is posted when it holds this many steps or has waited this long, whichever first.
// Each batch costs the window a repaint of the list, which outweighs the rows themselves: a
// tenth of a second keeps the count in the title moving without the list repainting for every
// few hundred files.
constexpr qsizetype kBatchSize = 4096;
constexpr auto kBatchAge = std::chrono::milliseconds(100);
// Posted but undelivered batches the worker may have before it waits for the owner thread.
constexpr int kMaxInFlight = 2;
} // namespace

// The lock of every hand-over between the scanner and the workers of its scans, one for all of
// them: the owner thread takes it before it reads a post, so thread checkers see the post's
// contents written before they are read (Qt's queue lock is a bare futex they do not see).
// Shared, so that it outlives whichever side goes first.
struct CFolderScanner::Handover
{
    std::mutex mutex;
    std::condition_variable changed;
};

// What one scan's worker shares with the scanner; whichever of them lets go last frees it.
// Guarded by the hand-over lock.
struct CFolderScanner::Shared
{
    explicit Shared(std::shared_ptr<Handover> lock) : handover(std::move(lock)) {}

    const std::shared_ptr<Handover> handover;
    // Read by the walk before each entry.
    std::atomic<bool> stop{false};
    // Null once the scan is stopped: from then on the worker posts nothing. Posts are made
    // under the lock, so the scanner cannot go while one is on its way.
    CFolderScanner* owner = nullptr;
    // Batches posted and not yet taken by the owner thread.
    int inFlight = 0;
    // The walk is over; the worker touches nothing of this any more but its share.
    bool ended = false;
};

// What the worker posts to the owner thread: a batch, or the news that the walk is over. An
// event belongs to whoever holds it, so nothing is shared between the threads while it travels.
class CFolderScanner::CScanPost : public QEvent
{
public:
    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    CScanPost(std::shared_ptr<Shared> scan, ScanBatch batch, bool walkDone)
        : QEvent(Type()), shared(std::move(scan)), events(std::move(batch)), done(walkDone)
    {
    }
    const std::shared_ptr<Shared> shared;
    const ScanBatch events;
    const bool done;
};

CFolderScanner::CFolderScanner(QObject* parent)
    : QObject(parent), m_handover(std::make_shared<Handover>())
{
}

CFolderScanner::~CFolderScanner()
{
    Stop();
}

bool CFolderScanner::Start(const QString& folder, const CPathList& listed, const CPathIndex& index)
{
    if (m_running)
        return false;
    // A stopped worker may still be on its way out, or stuck in a folder that does not answer.
    Stop();
    m_shared = std::make_shared<Shared>(m_handover);
    m_shared->owner = this;
    m_running = true;
    m_thread = std::thread(
        [shared = m_shared, folder, listed, index] { Run(shared, folder, listed, index); });
    return true;
}

void CFolderScanner::RequestStop()
{
    m_running = false;
    if (!m_shared)
        return;
    {
        std::lock_guard lock(m_handover->mutex);
        m_shared->stop.store(true);
        // Batches of this scan still in the event queue now find no owner and are dropped.
        m_shared->owner = nullptr;
    }
    m_handover->changed.notify_all();
}

int CFolderScanner::BatchesWaiting() const
{
    std::lock_guard lock(m_handover->mutex);
    return m_shared == nullptr ? 0 : m_shared->inFlight;
}

void CFolderScanner::Stop()
{
    RequestStop();
    if (!m_shared)
        return;
    bool ended = false;
    {
        std::unique_lock lock(m_handover->mutex);
        ended = m_handover->changed.wait_for(lock, kStopBound, [this] { return m_shared->ended; });
    }
    if (m_thread.joinable()) {
        if (ended)
            m_thread.join();
        else
            m_thread.detach();
    }
    m_shared.reset();
}

void CFolderScanner::Run(const std::shared_ptr<Shared>& shared, const QString& folder,
                         const CPathList& listed, const CPathIndex& index)
{
    CFolderWalker walker(listed, index, shared->stop);
    ScanBatch batch;
    auto started = std::chrono::steady_clock::now();
    walker.Walk(folder, [&](ScanEvent&& event) {
        batch.Append(event);
        const auto now = std::chrono::steady_clock::now();
        if (batch.size() >= kBatchSize || now - started >= kBatchAge) {
            Post(shared, batch);
            started = std::chrono::steady_clock::now();
        }
    });
    if (!batch.isEmpty())
        Post(shared, batch);
    {
        std::lock_guard lock(shared->handover->mutex);
        shared->ended = true;
        if (shared->owner != nullptr)
            QCoreApplication::postEvent(shared->owner, new CScanPost(shared, {}, true));
    }
    shared->handover->changed.notify_all();
}

void CFolderScanner::Post(const std::shared_ptr<Shared>& shared, ScanBatch& batch)
{
    std::unique_lock lock(shared->handover->mutex);
    shared->handover->changed.wait(
        lock, [&] { return shared->inFlight < kMaxInFlight || shared->owner == nullptr; });
    if (shared->owner != nullptr) {
        ++shared->inFlight;
        QCoreApplication::postEvent(shared->owner, new CScanPost(shared, std::move(batch), false));
    }
    batch = ScanBatch();
}

void CFolderScanner::customEvent(QEvent* event)
{
    // Every post is made under this lock, and read only after taking it.
    std::unique_lock lock(m_handover->mutex);
    if (event->type() != CScanPost::Type()) {
        lock.unlock();
        QObject::customEvent(event);
        return;
    }
    const auto* post = static_cast<CScanPost*>(event);
    // A stopped scan, or one that an earlier stop left behind.
    if (post->shared->owner != this)
        return;
    if (post->done) {
        lock.unlock();
        m_running = false;
        // The worker said it was done as its last step; it ends at once.
        Stop();
        emit finished();
        return;
    }
    --post->shared->inFlight;
    lock.unlock();
    m_handover->changed.notify_all();
    emit eventsFound(post->events);
}
