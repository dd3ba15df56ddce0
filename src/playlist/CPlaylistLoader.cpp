#include "playlist/CPlaylistLoader.h"

#include "base/FilesLog.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// What one load's worker shares with the loader; whichever of them lets go last frees it.
struct CPlaylistLoader::Shared
{
    std::mutex mutex;
    std::condition_variable done;
    QString filePath;
    std::optional<CPlaylistFile::Result> result;
    // Null once the loader gave this load up or is gone. The report is posted under the mutex,
    // with the result, so the loader cannot go while it is on its way.
    CPlaylistLoader* owner = nullptr;
};

CPlaylistLoader::CPlaylistLoader(QObject* parent) : QObject(parent) {}

CPlaylistLoader::~CPlaylistLoader()
{
    if (!m_shared)
        return;
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
}

bool CPlaylistLoader::Start(const QString& filePath)
{
    if (IsPending())
        return false;
    m_shared = std::make_shared<Shared>();
    m_shared->filePath = filePath;
    m_shared->owner = this;
    // Detached: a read stuck in the kernel cannot be joined, and nobody may wait for it.
    std::thread([shared = m_shared] {
        CPlaylistFile::Result result = CPlaylistFile::Load(shared->filePath);
        const std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->done.notify_all();
        if (shared->owner != nullptr)
            QMetaObject::invokeMethod(shared->owner, &CPlaylistLoader::loaded,
                                      Qt::QueuedConnection);
    }).detach();
    return true;
}

CPlaylistFile::Result CPlaylistLoader::Take()
{
    if (!m_shared)
        return {};
    const std::shared_ptr<Shared> shared = std::move(m_shared);
    std::unique_lock lock(shared->mutex);
    if (!shared->done.wait_for(lock, kTakeBound, [&] { return shared->result.has_value(); })) {
        shared->owner = nullptr;
        qCInfo(lcFiles) << "playlist file not read within" << kTakeBound.count()
                        << "ms, its disk or network share does not answer; the list starts "
                           "empty and the file is left alone:"
                        << shared->filePath;
        return {{}, CPlaylistFile::Status::Refused};
    }
    return std::move(*shared->result);
}
