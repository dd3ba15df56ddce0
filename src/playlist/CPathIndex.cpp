#include "playlist/CPathIndex.h"

#include <QHashFunctions>

#include <bit>

void CPathIndex::Sync(const CPathList& paths)
{
    if (paths.size() < m_indexed || !PrefixUnchanged(paths)) {
        Rebuild(paths);
        return;
    }
    if (paths.size() == m_indexed)
        return;
    Reserve(paths, paths.size());
    for (qsizetype row = m_indexed; row < paths.size(); ++row)
        Insert(paths, row);
    m_indexed = paths.size();
    NoteEnds(paths);
}

void CPathIndex::Rebuild(const CPathList& paths)
{
    Clear();
    Sync(paths);
}

void CPathIndex::Clear()
{
    m_slots.clear();
    m_indexed = 0;
    m_first.clear();
    m_last.clear();
}

bool CPathIndex::Contains(const CPathList& paths, const QString& path) const
{
    if (m_slots.empty())
        return false;
    const CPathList::Key key(path);
    const CPathList::Stored wanted = key.Form();
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = SlotOf(wanted); m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const qsizetype row = qsizetype(m_slots[slot]) - 1;
        if (row < paths.size() && paths.StoredAt(row) == wanted)
            return true;
    }
    return false;
}

bool CPathIndex::PrefixUnchanged(const CPathList& paths) const
{
    if (m_indexed == 0)
        return true;
    return paths.at(0) == m_first && paths.at(m_indexed - 1) == m_last;
}

void CPathIndex::NoteEnds(const CPathList& paths)
{
    m_first = m_indexed > 0 ? paths.at(0) : QString();
    m_last = m_indexed > 0 ? paths.at(m_indexed - 1) : QString();
}

void CPathIndex::Reserve(const CPathList& paths, qsizetype rows)
{
    if (size_t(rows) * 2 <= m_slots.size())
        return;
    m_slots.assign(std::bit_ceil(std::max<size_t>(16, size_t(rows) * 2)), 0);
    for (qsizetype row = 0; row < m_indexed; ++row)
        Insert(paths, row);
}

void CPathIndex::Insert(const CPathList& paths, qsizetype row)
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = SlotOf(paths.StoredAt(row));
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = quint32(row + 1);
}

size_t CPathIndex::SlotOf(const CPathList::Stored& stored) const
{
    const size_t hash =
        qHashBits(stored.bytes.data(), size_t(stored.bytes.size()), QHashSeed::globalSeed());
    return hash & (m_slots.size() - 1);
}
