#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Runs a call that may block for ever (a look at a file on a dead network share) on a worker
// thread and waits for it up to a bound, so the caller cannot be frozen. A call that outlives
// the bound finishes alone: its result has a place shared with nobody else, freed once it returns.
class CBoundedCall
{
public:
    CBoundedCall() = delete;

    // work's result, or nothing once bound has passed without one.
    template <typename Result>
    static std::optional<Result> Run(std::function<Result()> work, std::chrono::milliseconds bound)
    {
        struct Shared
        {
            std::mutex mutex;
            std::condition_variable done;
            std::optional<Result> result;
        };
        auto shared = std::make_shared<Shared>();
        std::thread([shared, work = std::move(work)] {
            Result result = work();
            std::lock_guard lock(shared->mutex);
            shared->result.emplace(std::move(result));
            shared->done.notify_all();
        }).detach();
        std::unique_lock lock(shared->mutex);
        if (!shared->done.wait_for(lock, bound, [&] { return shared->result.has_value(); }))
            return std::nullopt;
        return std::move(shared->result);
    }
};
