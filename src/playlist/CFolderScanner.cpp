#include "playlist/CFolderScanner.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>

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

// What the worker posts to the owner thread: a batch, or the news that the walk is over. An
// event belongs to whoever holds it, so nothing is shared between the threads while it travels.
class CScanPost : public QEvent
{
public:
    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    CScanPost(quint64 generation, ScanBatch events, bool done)
        : QEvent(Type()), generation(generation), events(std::move(events)), done(done)
    {
    }
    const quint64 generation;
    const ScanBatch events;
    const bool done;
};
} // namespace

CFolderScanner::CFolderScanner(QObject* parent) : QObject(parent) {}

CFolderScanner::~CFolderScanner()
{
    Stop();
}

bool CFolderScanner::Start(const QString& folder, const CPathList& listed, const CPathIndex& index)
{
    if (m_running)
        return false;
    // A stopped or finished worker may still be on its way out; it ends after one entry.
    Join();
    ++m_generation;
    m_stop.store(false);
    {
        std::lock_guard lock(m_mutex);
        m_inFlight = 0;
    }
    m_running = true;
    m_thread = std::thread(&CFolderScanner::Run, this, m_generation, folder, listed, index);
    return true;
}

void CFolderScanner::RequestStop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop.store(true);
    }
    m_drained.notify_all();
    m_running = false;
    // Batches of this scan still in the event queue now find a newer generation and are dropped.
    ++m_generation;
}

int CFolderScanner::BatchesWaiting() const
{
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}

void CFolderScanner::Stop()
{
    RequestStop();
    Join();
}

void CFolderScanner::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CFolderScanner::Run(quint64 generation, const QString& folder, const CPathList& listed,
                         const CPathIndex& index)
{
    CFolderWalker walker(listed, index, m_stop);
    ScanBatch batch;
    auto started = std::chrono::steady_clock::now();
    walker.Walk(folder, [&](ScanEvent&& event) {
        batch.Append(event);
        const auto now = std::chrono::steady_clock::now();
        if (batch.size() >= kBatchSize || now - started >= kBatchAge) {
            Post(generation, batch);
            started = std::chrono::steady_clock::now();
        }
    });
    if (!batch.isEmpty())
        Post(generation, batch);
    CScanPost* done = nullptr;
    {
        std::lock_guard lock(m_mutex);
        done = new CScanPost(generation, {}, true);
    }
    QCoreApplication::postEvent(this, done);
}

void CFolderScanner::Post(quint64 generation, ScanBatch& batch)
{
    CScanPost* post = nullptr;
    {
        std::unique_lock lock(m_mutex);
        m_drained.wait(lock, [this] { return m_inFlight < kMaxInFlight || m_stop.load(); });
        if (m_stop.load()) {
            batch = ScanBatch();
            return;
        }
        ++m_inFlight;
        post = new CScanPost(generation, std::move(batch), false);
    }
    batch = ScanBatch();
    QCoreApplication::postEvent(this, post);
}

void CFolderScanner::customEvent(QEvent* event)
{
    // Every post is made under this lock and read only after taking it, so the hand-over is
    // ordered by a lock that thread checkers see (Qt's queue lock is a bare futex).
    {
        std::lock_guard lock(m_mutex);
    }
    if (event->type() != CScanPost::Type()) {
        QObject::customEvent(event);
        return;
    }
    const auto* post = static_cast<CScanPost*>(event);
    if (post->done)
        WorkerDone(post->generation);
    else
        Deliver(post->generation, post->events);
}

void CFolderScanner::Deliver(quint64 generation, const ScanBatch& batch)
{
    if (generation != m_generation)
        return;
    {
        std::lock_guard lock(m_mutex);
        --m_inFlight;
    }
    m_drained.notify_all();
    emit eventsFound(batch);
}

void CFolderScanner::WorkerDone(quint64 generation)
{
    if (generation != m_generation)
        return;
    m_running = false;
    Join();
    emit finished();
}
