#pragma once

#include "playlist/CFolderWalker.h"
#include "playlist/CPathIndex.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Steps of a walk as the worker hands them over: the paths in one block, so the thread that
// takes a batch neither converts nor frees a string per file.
struct ScanBatch
{
    QList<ScanEvent::Kind> kinds;
    // paths.at(i) goes with kinds.at(i).
    CPathList paths;

    qsizetype size() const { return kinds.size(); }
    bool isEmpty() const { return kinds.isEmpty(); }
    void Append(const ScanEvent& event)
    {
        kinds.append(event.kind);
        paths.append(event.path);
    }
};

// Runs a folder walk on a worker thread and hands its steps to the thread that owns this
// object, in batches, through posted events. The worker touches nothing of the caller's: it
// reads its own copy of the playlist and its index and only posts results, so the caller alone
// changes the playlist and the view. Once a stop is requested no further batch of that scan is
// delivered. At most a couple of batches wait in the event queue at a time, so a fast walk
// cannot flood the UI thread and hold up input.
class CFolderScanner : public QObject
{
    Q_OBJECT

public:
    explicit CFolderScanner(QObject* parent = nullptr);
    // Stops and joins a running walk.
    ~CFolderScanner() override;

    // Starts walking folder, passing over the folders already in the playlist (listed, with
    // index synced to it). Returns false, doing nothing, while an earlier scan is still running.
    bool Start(const QString& folder, const CPathList& listed, const CPathIndex& index);
    // The walk ends after the entry in hand; nothing more is delivered. Does not wait.
    void RequestStop();
    // RequestStop, then waits for the worker thread to end.
    void Stop();
    // A scan was started and has neither finished nor been asked to stop.
    bool IsRunning() const { return m_running; }
    // Batches the worker posted that the owner thread has not taken yet; from any thread.
    int BatchesWaiting() const;

signals:
    void eventsFound(const ScanBatch& events);
    // The walk covered the whole tree (not emitted after a stop request).
    void finished();

protected:
    void customEvent(QEvent* event) override;

private:
    void Run(quint64 generation, const QString& folder, const CPathList& listed,
             const CPathIndex& index);
    void Post(quint64 generation, ScanBatch& batch);
    void Deliver(quint64 generation, const ScanBatch& batch);
    void WorkerDone(quint64 generation);
    void Join();

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    // Owner thread only.
    quint64 m_generation = 0;
    bool m_running = false;
    // Batches posted by the worker and not yet taken by the owner thread.
    mutable std::mutex m_mutex;
    std::condition_variable m_drained;
    int m_inFlight = 0;
};
