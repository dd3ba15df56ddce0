#include "playlist/CFolderScanner.h"

#include <QMetaObject>

#include <chrono>

namespace
{
// A batch is posted when it holds this many steps or has waited this long, whichever first.
constexpr qsizetype kBatchSize = 256;
constexpr auto kBatchAge = std::chrono::milliseconds(20);
// Posted but undelivered batches the worker may have before it waits for the owner thread.
constexpr int kMaxInFlight = 2;
} // namespace

CFolderScanner::CFolderScanner(QObject* parent) : QObject(parent) {}

CFolderScanner::~CFolderScanner()
{
    Stop();
}

bool CFolderScanner::Start(const QString& folder, const CPathIndex& skip)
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
    m_thread = std::thread(&CFolderScanner::Run, this, m_generation, folder, skip);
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

void CFolderScanner::Run(quint64 generation, const QString& folder, const CPathIndex& skip)
{
    CFolderWalker walker(skip, m_stop);
    QList<ScanEvent> batch;
    auto started = std::chrono::steady_clock::now();
    walker.Walk(folder, [&](ScanEvent&& event) {
        batch.append(std::move(event));
        const auto now = std::chrono::steady_clock::now();
        if (batch.size() >= kBatchSize || now - started >= kBatchAge) {
            Post(generation, batch);
            started = std::chrono::steady_clock::now();
        }
    });
    if (!batch.isEmpty())
        Post(generation, batch);
    QMetaObject::invokeMethod(
        this, [this, generation] { WorkerDone(generation); }, Qt::QueuedConnection);
}

void CFolderScanner::Post(quint64 generation, QList<ScanEvent>& batch)
{
    {
        std::unique_lock lock(m_mutex);
        m_drained.wait(lock, [this] { return m_inFlight < kMaxInFlight || m_stop.load(); });
        if (m_stop.load()) {
            batch.clear();
            return;
        }
        ++m_inFlight;
    }
    QMetaObject::invokeMethod(
        this, [this, generation, events = std::move(batch)] { Deliver(generation, events); },
        Qt::QueuedConnection);
    batch = QList<ScanEvent>();
}

void CFolderScanner::Deliver(quint64 generation, const QList<ScanEvent>& batch)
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
