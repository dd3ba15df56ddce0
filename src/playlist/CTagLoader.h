#pragma once

#include "playlist/CPathList.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>

class CTagCache;

// Reads tags on a thread of its own, at idle priority so that playback never waits for it:
// first the cache file, then the songs asked for first (the rows in view), then the rest of
// the list in the background. A file whose size and modification time match its cache entry is
// not read again. What was read goes into the cache, and its paths are told in batches.
class CTagLoader : public QObject
{
    Q_OBJECT

public:
    // The reading thread's name, as tools (top -H, a debugger) show it.
    static constexpr const char* kThreadName = "sonvira-tags";

    CTagLoader(std::shared_ptr<CTagCache> cache, QObject* parent = nullptr);
    // Stops the thread and waits for it to finish the file in hand; a file whose read does not
    // come back (a stalled mount) is left to the thread, which then tells no one.
    ~CTagLoader() override;
    CTagLoader(const CTagLoader&) = delete;
    CTagLoader& operator=(const CTagLoader&) = delete;

    // Fills the cache from filePath before anything else is read.
    void LoadCache(const QString& filePath);
    // Read ahead of the background, the latest asked first.
    void ReadFirst(const QString& path);
    // Every path of the list, in order, behind those asked for first. The entries before
    // from are those of the list given last, so what was done of them is not gone over again.
    void ReadInBackground(const CPathList& paths, qsizetype from = 0);

signals:
    // A part of the cache file is in, the top of the list first; once more when it is all in
    // (also when there was none).
    void cacheLoaded();
    // These files' tags are in the cache, new or changed since it was written.
    void tagsRead(const QStringList& paths);

private:
    // What the thread shares with the loader; the thread keeps it alive as long as it runs.
    struct State;
    static void Run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
