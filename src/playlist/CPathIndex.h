#pragma once

#include "playlist/CPathList.h"

#include <QString>

#include <vector>

// A hash table of row numbers beside the playlist, so "is this path in the playlist?" costs
// O(1) and answers exactly as a walk over the list would: whole path, case-sensitive. It holds
// no path of its own (the list is passed in), which keeps it at a few bytes a row.
//
// The index follows the list it was last synced with. Appending to the list needs no call:
// Sync picks up the new tail. Removing an entry is reported through Removed; any other change
// (replacing, reordering) through Rebuild. As a safety net, Sync also rebuilds when the list
// got shorter or its first or last indexed entry changed, which catches a list replaced
// without a word.
class CPathIndex
{
public:
    void Sync(const CPathList& paths);
    void Rebuild(const CPathList& paths);
    // An entry has left the list: the rows have moved, so the next Sync indexes them afresh.
    void Removed() { Clear(); }
    void Clear();

    // Whether paths, the list last synced, holds path.
    bool Contains(const CPathList& paths, const QString& path) const;
    // The same for a path already in its stored form (CPathList::Key), made once by the caller.
    bool Contains(const CPathList& paths, const CPathList::Stored& wanted) const;
    // Number of list entries the index covers.
    qsizetype Size() const { return m_indexed; }

private:
    bool PrefixUnchanged(const CPathList& paths) const;
    // Called once at least one entry is indexed.
    void NoteEnds(const CPathList& paths);
    // Makes room for rows entries, keeping the table at most half full.
    void Reserve(const CPathList& paths, qsizetype rows);
    void Insert(const CPathList& paths, qsizetype row);
    size_t SlotOf(const CPathList::Stored& stored) const;

    // Row + 1 of an indexed entry, 0 for a free slot; the length is a power of two.
    std::vector<quint32> m_slots;
    qsizetype m_indexed = 0;
    // The first and last indexed entries as they were when last seen, in their stored form, so
    // the check costs no decoding.
    struct Remembered
    {
        QByteArray bytes;
        bool wide = false;
        bool Is(const CPathList::Stored& stored) const
        {
            return stored.wide == wide && stored.bytes == bytes;
        }
        void Take(const CPathList::Stored& stored);
    };
    Remembered m_first;
    Remembered m_last;
};
