#include "playlist/CPathIndex.h"

void CPathIndex::Sync(const QStringList& paths)
{
    if (paths.size() == m_indexed)
        return;
    if (paths.size() < m_indexed) {
        Rebuild(paths);
        return;
    }
    for (qsizetype i = m_indexed; i < paths.size(); ++i)
        Add(paths.at(i));
    m_indexed = paths.size();
}

void CPathIndex::Rebuild(const QStringList& paths)
{
    Clear();
    m_counts.reserve(paths.size());
    for (const QString& path : paths)
        Add(path);
    m_indexed = paths.size();
}

void CPathIndex::Removed(const QString& path)
{
    const auto it = m_counts.find(path);
    if (it == m_counts.end())
        return;
    if (--it.value() == 0)
        m_counts.erase(it);
    --m_indexed;
}

void CPathIndex::Clear()
{
    m_counts.clear();
    m_indexed = 0;
}
