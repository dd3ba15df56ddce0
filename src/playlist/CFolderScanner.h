#pragma once

#include "playlist/CFolderWalker.h"
#include "playlist/CPathIndex.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <memory>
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
//
// A walk may be stuck in the kernel for ever (a folder on a dead network share), so the owner
// never waits for the worker without a bound: each scan's worker shares only its own state
// with this object, and once stopped it finishes alone, posting nothing.
class CFolderScanner : public QObject
{
    Q_OBJECT

public:
    // How long Stop waits for the worker to end before leaving it to end alone.
    static constexpr std::chrono::milliseconds kStopBound{300};

    explicit CFolderScanner(QObject* parent = nullptr);
    // Stops a running walk, as Stop does.
    ~CFolderScanner() override;

    // Starts walking folder, passing over the folders already in the playlist (listed, with
    // index synced to it). Returns false, doing nothing, while an earlier scan is still running.
    bool Start(const QString& folder, const CPathList& listed, const CPathIndex& index);
    // The walk ends after the entry in hand; nothing more is delivered. Does not wait.
    void RequestStop();
    // RequestStop, then waits up to kStopBound for the worker thread to end; one still running
    // then is left to end alone.
    void Stop();
    // A scan was started and has neither finished nor been asked to stop.
    bool IsRunning() const { return m_running; }
    // Batches the worker posted that the owner thread has not taken yet; on the owner thread.
    int BatchesWaiting() const;

signals:
    void eventsFound(const ScanBatch& events);
    // The walk covered the whole tree (not emitted after a stop request).
    void finished();

protected:
    void customEvent(QEvent* event) override;

private:
    struct Handover;
    struct Shared;
    class CScanPost;

    static void Run(const std::shared_ptr<Shared>& shared, const QString& folder,
                    const CPathList& listed, const CPathIndex& index);
    static void Post(const std::shared_ptr<Shared>& shared, ScanBatch& batch);

    // Shared with every scan's worker.
    const std::shared_ptr<Handover> m_handover;
    // The last scan's worker and what it shares with this object; owner thread only.
    std::thread m_thread;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
};
