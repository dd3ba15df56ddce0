#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// Runs calls that may block for ever (a look at a file on a stuck mount) away from the owner's
// thread, which never waits on them: each runs on a thread of its own, and its result is
// handed to done on the owner's thread. Once the owner is gone, a call still running is
// abandoned: its result is dropped and the program's exit does not wait for it. Only work and
// its result ever reach the other thread; done stays with the owner.
class COffThreadRunner : public QObject
{
    Q_OBJECT

public:
    // Calls that never return each hold a thread; beyond this many, no more are started.
    static constexpr int kMaxRunning = 8;

    explicit COffThreadRunner(QObject* parent = nullptr);
    ~COffThreadRunner() override;

    // False, and nothing started, while kMaxRunning calls are still running.
    template <typename Result>
    bool Run(std::function<Result()> work, std::function<void(const Result&)> done)
    {
        auto result = std::make_shared<std::optional<Result>>();
        return Start([work = std::move(work), result] { result->emplace(work()); },
                     [result, done = std::move(done)] { done(**result); });
    }

protected:
    void customEvent(QEvent* event) override;

private:
    struct Shared;

    bool Start(std::function<void()> work, std::function<void()> done);

    std::shared_ptr<Shared> m_shared;
    quint64 m_nextId = 0;
    std::map<quint64, std::function<void()>> m_done;
};
