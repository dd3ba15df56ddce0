#pragma once

#include "playlist/CPlaylistFile.h"

#include <QObject>

#include <future>

// Reads the playlist file on a worker thread, so a long list costs the window nothing before
// its first frame. One load at a time; whoever needs the list before it is reported may take
// it at once (Take waits for the worker).
class CPlaylistLoader : public QObject
{
    Q_OBJECT

public:
    explicit CPlaylistLoader(QObject* parent = nullptr);
    // Waits for a running worker, which may still be posting its report to this object.
    ~CPlaylistLoader() override;

    // Starts reading filePath; false while a load is pending.
    bool Start(const QString& filePath);
    // Started and not yet taken.
    bool IsPending() const { return m_result.valid(); }
    // The list read, waiting for the worker if it still runs; an empty Ok result when nothing
    // is pending.
    CPlaylistFile::Result Take();

signals:
    // The worker is done; delivered on this object's thread. Nothing is pending any more when
    // Take was called before it arrived.
    void loaded();

private:
    std::future<CPlaylistFile::Result> m_result;
};
