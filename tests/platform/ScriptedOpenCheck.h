#pragma once

#include "base/FileName.h"
#include "platform/IOpenCheck.h"

#include <QSet>
#include <QUrl>

#include <condition_variable>
#include <mutex>

// Stands in for the player's look at files: takes every name as given (a URI as the name it
// decodes to), refuses those it is told to, and holds a look at a name it is told is stuck (a
// file on a dead mount) until released.
class ScriptedOpenCheck : public IOpenCheck
{
public:
    Verdict CheckUri(const QString& uri) const override
    {
        return Check(FileName::FromUrl(QUrl(uri)));
    }
    Verdict CheckPath(const QString& path) const override { return Check(path); }

    void Refuse(const QString& path)
    {
        const std::lock_guard lock(m_mutex);
        m_refused.insert(path);
    }
    void Stick(const QString& path)
    {
        const std::lock_guard lock(m_mutex);
        m_stuck.insert(path);
    }
    void Release()
    {
        const std::lock_guard lock(m_mutex);
        m_stuck.clear();
        m_changed.notify_all();
    }
    // How many looks are held at a stuck name right now.
    int Waiting() const
    {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }

private:
    Verdict Check(const QString& path) const
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.wait(lock, [&] { return !m_stuck.contains(path); });
        --m_waiting;
        if (m_refused.contains(path))
            return {QString(), QStringLiteral("refused by the test")};
        return {path, QString()};
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable int m_waiting = 0;
    QSet<QString> m_refused;
    QSet<QString> m_stuck;
};
