#include "playlist/CTagLoader.h"

#include "tag/CTagCache.h"
#include "tag/CTagReader.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <pthread.h>
#include <sched.h>

namespace
{

// A batch is told once it is this old (or nothing more waits), so the window hears of the
// reading a few times a second however fast the files come.
constexpr auto kBatchAge = std::chrono::milliseconds(100);
// How long the loader's end waits for the file in hand before leaving it to the thread.
constexpr auto kFinishWait = std::chrono::seconds(2);

} // namespace

struct CTagLoader::State
{
    explicit State(std::shared_ptr<CTagCache> tagCache) : cache(std::move(tagCache)) {}

    // Runs told(owner) unless the loader is gone; the loader cannot go while it runs.
    template <class Told> void Tell(Told told)
    {
        const std::lock_guard lock(mutex);
        if (owner != nullptr)
            told(owner);
    }

    const std::shared_ptr<CTagCache> cache;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finishedWake;
    CTagLoader* owner = nullptr;
    QString cacheFile;
    bool cacheAsked = false;
    std::deque<QString> first;
    CPathList background;
    qsizetype next = 0;
    bool stop = false;
    bool finished = false;
};

CTagLoader::CTagLoader(std::shared_ptr<CTagCache> cache, QObject* parent)
    : QObject(parent), m_state(std::make_shared<State>(std::move(cache)))
{
    m_state->owner = this;
    m_thread = std::thread([state = m_state] { Run(state); });
}

CTagLoader::~CTagLoader()
{
    std::unique_lock lock(m_state->mutex);
    m_state->stop = true;
    m_state->owner = nullptr;
    m_state->wake.notify_all();
    const bool finished =
        m_state->finishedWake.wait_for(lock, kFinishWait, [this] { return m_state->finished; });
    lock.unlock();
    if (finished)
        m_thread.join();
    else
        m_thread.detach();
}

void CTagLoader::LoadCache(const QString& filePath)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->cacheFile = filePath;
    m_state->cacheAsked = true;
    m_state->wake.notify_all();
}

void CTagLoader::ReadFirst(const QString& path)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->first.push_front(path);
    m_state->wake.notify_all();
}

void CTagLoader::ReadInBackground(const CPathList& paths, qsizetype from)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->background = paths;
    m_state->next = std::clamp<qsizetype>(std::min(m_state->next, from), 0, paths.size());
    m_state->wake.notify_all();
}

void CTagLoader::Run(const std::shared_ptr<State>& state)
{
    // Idle priority: the reading takes only time that nothing else wants, the sound least.
    sched_param param = {};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    pthread_setname_np(pthread_self(), kThreadName);

    // Paths gone over in this run; only this thread touches it.
    QSet<QString> done;
    QStringList batch;
    auto batchStart = std::chrono::steady_clock::now();
    auto tell = [&] {
        if (batch.isEmpty())
            return;
        state->Tell([&](CTagLoader* owner) { emit owner->tagsRead(batch); });
        batch.clear();
    };
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] {
            return state->stop || state->cacheAsked || !state->first.empty() ||
                   state->next < state->background.size();
        });
        if (state->stop)
            break;
        if (state->cacheAsked) {
            state->cacheAsked = false;
            const QString file = state->cacheFile;
            lock.unlock();
            auto loaded = [&] {
                state->Tell([](CTagLoader* owner) { emit owner->cacheLoaded(); });
            };
            state->cache->Load(file, loaded);
            loaded();
            lock.lock();
            continue;
        }
        QString path;
        if (!state->first.empty()) {
            path = state->first.front();
            state->first.pop_front();
        } else {
            path = state->background.at(state->next++);
        }
        const bool last = state->first.empty() && state->next >= state->background.size();
        lock.unlock();
        if (!done.contains(path)) {
            done.insert(path);
            const CTagCache::Stamp stamp = CTagCache::Stamp::Of(path);
            const std::optional<CTagCache::Entry> cached = state->cache->Find(path);
            if (!cached || cached->stamp != stamp) {
                state->cache->Put(path,
                                  {stamp, stamp.size < 0 ? CTagInfo() : CTagReader::Read(path)});
                if (batch.isEmpty())
                    batchStart = std::chrono::steady_clock::now();
                batch.append(path);
            }
        }
        // Nothing more waiting: what was read is told now rather than with the next batch.
        if (last || std::chrono::steady_clock::now() - batchStart >= kBatchAge)
            tell();
        lock.lock();
    }
    state->finished = true;
    state->finishedWake.notify_all();
}
