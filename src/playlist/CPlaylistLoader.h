#pragma once

#include "playlist/CPlaylistFile.h"

#include <QObject>

#include <chrono>
#include <memory>

// Reads the playlist file on a worker thread, so a long list costs the window nothing before
// its first frame. One load at a time; whoever needs the list before it is reported may take
// it at once (Take waits for the worker, up to a bound). A file whose disk does not answer (a
// dead network share) may hold the worker in the kernel for ever: past the bound the load is
// given up and the worker ends alone, sharing nothing but its own result with this object.
class CPlaylistLoader : public QObject
{
    Q_OBJECT

public:
    // How long Take waits for the worker before the list counts as not read.
    static constexpr std::chrono::milliseconds kTakeBound{3000};

    explicit CPlaylistLoader(QObject* parent = nullptr);
    // Never waits for the worker; a report it has still to post is dropped.
    ~CPlaylistLoader() override;

    // Starts reading filePath; false while a load is pending.
    bool Start(const QString& filePath);
    // Started and not yet taken.
    bool IsPending() const { return m_shared != nullptr; }
    // The list read, waiting up to kTakeBound for the worker if it still runs; an empty Ok
    // result when nothing is pending. A worker not done by then leaves an empty Refused result,
    // so that the file is not saved over, and is left to end alone.
    CPlaylistFile::Result Take();

signals:
    // The worker is done; delivered on this object's thread. Nothing is pending any more when
    // Take was called before it arrived.
    void loaded();

private:
    struct Shared;

    std::shared_ptr<Shared> m_shared;
};
