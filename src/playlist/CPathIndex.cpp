#include "playlist/CPathIndex.h"

void CPathIndex::Sync(const QStringList& paths)
{
    if (paths.size() < m_indexed) {
        Rebuild(paths);
        return;
    }
    if (m_endsStale) {
        NoteEnds(paths);
        m_endsStale = false;
    }
    if (!PrefixUnchanged(paths)) {
        Rebuild(paths);
        return;
    }
    if (paths.size() == m_indexed)
        return;
    for (qsizetype i = m_indexed; i < paths.size(); ++i)
        Add(paths.at(i));
    m_indexed = paths.size();
    NoteEnds(paths);
}

void CPathIndex::Rebuild(const QStringList& paths)
{
    Clear();
    m_counts.reserve(paths.size());
    for (const QString& path : paths)
        Add(path);
    m_indexed = paths.size();
    NoteEnds(paths);
}

void CPathIndex::Removed(const QString& path)
{
    const auto it = m_counts.find(path);
    if (it == m_counts.end())
        return;
    if (--it.value() == 0)
        m_counts.erase(it);
    --m_indexed;
    m_endsStale = true;
}

void CPathIndex::Clear()
{
    m_counts.clear();
    m_indexed = 0;
    m_first.clear();
    m_last.clear();
    m_endsStale = false;
}

bool CPathIndex::PrefixUnchanged(const QStringList& paths) const
{
    if (m_indexed == 0)
        return true;
    return paths.at(0) == m_first && paths.at(m_indexed - 1) == m_last;
}

void CPathIndex::NoteEnds(const QStringList& paths)
{
    if (m_indexed == 0) {
        m_first.clear();
        m_last.clear();
        return;
    }
    m_first = paths.at(0);
    m_last = paths.at(m_indexed - 1);
}
