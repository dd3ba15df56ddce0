/*
 * Answers membership through an open-addressing hash table that stores row numbers and reads the
 * paths from the list passed in. Sync compares the remembered ends with the list, then either
 * indexes only the new tail or starts over through Rebuild. A free slot is what ends a probe, so
 * Reserve has to leave some free before Insert runs.
 */
#include "playlist/CPathIndex.h"

#include <QHashFunctions>

#include <bit>
#include <cstring>

void CPathIndex::Sync(const CPathList& paths)
{
    if (paths.size() < m_indexed || !PrefixUnchanged(paths)) {
        // Does not recurse further: Rebuild zeroes m_indexed first, so the Sync it calls passes
        // this test.
        Rebuild(paths);
        return;
    }
    if (paths.size() == m_indexed)
        return;
    // Comes before m_indexed moves, since a grown table is refilled with just the rows below it.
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
    m_first = {};
    m_last = {};
}

bool CPathIndex::Contains(const CPathList& paths, const QString& path) const
{
    if (m_slots.empty())
        return false;
    const CPathList::Key key(path);
    return Contains(paths, key.Form());
}

bool CPathIndex::Contains(const CPathList& paths, const CPathList::Stored& wanted) const
{
    if (m_slots.empty())
        return false;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = SlotOf(wanted); m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const qsizetype row = qsizetype(m_slots[slot]) - 1;
        // The bound skips rows past the end of a list that has shrunk since the last sync.
        if (row < paths.size() && paths.StoredAt(row) == wanted)
            return true;
    }
    return false;
}

bool CPathIndex::PrefixUnchanged(const CPathList& paths) const
{
    if (m_indexed == 0)
        return true;
    return m_first.Is(paths.StoredAt(0)) && m_last.Is(paths.StoredAt(m_indexed - 1));
}

void CPathIndex::NoteEnds(const CPathList& paths)
{
    m_first.Take(paths.StoredAt(0));
    m_last.Take(paths.StoredAt(m_indexed - 1));
}

void CPathIndex::Remembered::Take(const CPathList::Stored& stored)
{
    if (Is(stored))
        return;
    // Kept at its capacity: the last entry changes with every append.
    bytes.resize(stored.bytes.size());
    if (!stored.bytes.isEmpty())
        std::memcpy(bytes.data(), stored.bytes.data(), size_t(stored.bytes.size()));
    wide = stored.wide;
}

void CPathIndex::Reserve(const CPathList& paths, qsizetype rows)
{
    if (size_t(rows) * 2 <= m_slots.size())
        return;
    // 129 rows ask for 258 slots and get 512; the masks in SlotOf and the probes need a power of
    // two.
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
    // The wide flag is not hashed; the comparison in Contains tells such entries apart.
    const size_t hash =
        qHashBits(stored.bytes.data(), size_t(stored.bytes.size()), QHashSeed::globalSeed());
    return hash & (m_slots.size() - 1);
}
