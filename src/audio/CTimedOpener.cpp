/*
 * Runs the blocking open on a detached worker and waits for its answer up to the bound. Caller and
 * worker share one ProbeResult: the worker fills it under the mutex and notifies, and the caller
 * then takes the decoder or reports ReadTimedOut.
 */
#include "audio/CTimedOpener.h"

#include "audio/CAudioFileOpener.h"
#include "audio/CDecoderPlugin.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// What the worker hands back; shared by the caller and the worker, so whichever lets go last
// frees it (and a decoder nobody waits for any more).
struct ProbeResult
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::unique_ptr<IAudioDecoder> decoder;
    CAudioError error;
};
} // namespace

CTimedOpener::CTimedOpener(std::shared_ptr<CDecoderPlugin> plugin, std::chrono::milliseconds bound)
    : m_plugin(std::move(plugin)), m_bound(bound)
{
}

std::unique_ptr<IAudioDecoder> CTimedOpener::Open(const QString& path, CAudioError* error)
{
    auto result = std::make_shared<ProbeResult>();
    // Captured by value, since the thread may outlive this object and the caller's path.
    std::thread([result, plugin = m_plugin, path] {
        CAudioError why;
        std::unique_ptr<IAudioDecoder> decoder = CAudioFileOpener(*plugin).Open(path, &why);
        // Locked only after the slow open; were it held throughout, the caller could not return at
        // its bound.
        std::lock_guard lock(result->mutex);
        result->decoder = std::move(decoder);
        result->error = why;
        result->finished = true;
        result->done.notify_all();
    }).detach();

    std::unique_lock lock(result->mutex);
    // The predicate covers a probe that finished before the wait began, and spurious wakeups.
    if (!result->done.wait_for(lock, m_bound, [&] { return result->finished; })) {
        if (error)
            *error = CAudioError{CAudioError::Cause::ReadTimedOut, path,
                                 QStringLiteral("no answer within %1 ms").arg(m_bound.count())};
        return nullptr;
    }
    if (error)
        *error = result->error;
    return std::move(result->decoder);
}
