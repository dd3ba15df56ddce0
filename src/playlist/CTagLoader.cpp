#include "playlist/CTagLoader.h"

#include "tag/CTagCache.h"
#include "tag/CTagReader.h"

#include <algorithm>
#include <chrono>

#include <pthread.h>
#include <sched.h>

namespace
{

// A batch is told once it is this large or this old, so the window redraws a few times a
// second at most while thousands of files are read.
constexpr qsizetype kBatch = 256;
constexpr auto kBatchAge = std::chrono::milliseconds(100);

} // namespace

CTagLoader::CTagLoader(CTagCache& cache, QObject* parent) : QObject(parent), m_cache(cache)
{
    m_thread = std::thread([this] { Run(); });
}

CTagLoader::~CTagLoader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CTagLoader::LoadCache(const QString& filePath)
{
    {
        const std::lock_guard lock(m_mutex);
        m_cacheFile = filePath;
        m_cacheAsked = true;
    }
    m_wake.notify_all();
}

void CTagLoader::ReadFirst(const QString& path)
{
    {
        const std::lock_guard lock(m_mutex);
        m_first.push_front(path);
    }
    m_wake.notify_all();
}

void CTagLoader::ReadInBackground(const CPathList& paths, qsizetype from)
{
    {
        const std::lock_guard lock(m_mutex);
        m_background = paths;
        m_next = std::clamp<qsizetype>(std::min(m_next, from), 0, paths.size());
    }
    m_wake.notify_all();
}

bool CTagLoader::Take(QString& path)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] {
        return m_stop || m_cacheAsked || !m_first.empty() || m_next < m_background.size();
    });
    if (m_stop)
        return false;
    if (m_cacheAsked) {
        m_cacheAsked = false;
        const QString file = m_cacheFile;
        lock.unlock();
        m_cache.Load(file, [this] { emit cacheLoaded(); });
        emit cacheLoaded();
        lock.lock();
    }
    if (!m_first.empty()) {
        path = m_first.front();
        m_first.pop_front();
    } else if (m_next < m_background.size()) {
        path = m_background.at(m_next++);
    } else {
        path.clear();
    }
    return true;
}

void CTagLoader::Run()
{
    // Idle priority: the reading takes only time that nothing else wants, the sound least.
    sched_param param = {};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);

    QStringList batch;
    auto batchStart = std::chrono::steady_clock::now();
    auto tell = [&] {
        if (batch.isEmpty())
            return;
        emit tagsRead(batch);
        batch.clear();
    };
    QString path;
    while (Take(path)) {
        if (path.isEmpty() || m_done.contains(path)) {
            if (path.isEmpty())
                tell();
            continue;
        }
        m_done.insert(path);
        const CTagCache::Stamp stamp = CTagCache::Stamp::Of(path);
        const std::optional<CTagCache::Entry> cached = m_cache.Find(path);
        if (cached && cached->stamp == stamp)
            continue;
        m_cache.Put(path, {stamp, stamp.size < 0 ? CTagInfo() : CTagReader::Read(path)});
        if (batch.isEmpty())
            batchStart = std::chrono::steady_clock::now();
        batch.append(path);
        if (batch.size() >= kBatch || std::chrono::steady_clock::now() - batchStart >= kBatchAge)
            tell();
        // Nothing more waiting: what was read is told now rather than with the next batch.
        bool idle = false;
        {
            const std::lock_guard lock(m_mutex);
            idle = m_first.empty() && m_next >= m_background.size();
        }
        if (idle)
            tell();
    }
}
