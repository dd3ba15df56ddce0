#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A hash of the playlist's paths beside the list itself, so "is this path in the playlist?"
// costs O(1) and answers exactly as a walk over the list would: whole path, case-sensitive.
// Duplicate entries are counted, so removing one of two equal entries keeps the path known.
//
// The index follows the list it was last synced with. Appending to the list needs no call:
// Sync picks up the new tail. Removing an entry is reported through Removed; any other change
// (replacing, reordering) through Rebuild. As a safety net, Sync also rebuilds when the list
// got shorter or its first or last indexed entry changed, which catches a list replaced
// without a word.
class CPathIndex
{
public:
    void Sync(const QStringList& paths);
    void Rebuild(const QStringList& paths);
    // One entry equal to path has just left the list.
    void Removed(const QString& path);
    void Clear();

    bool Contains(const QString& path) const { return m_counts.contains(path); }
    // Number of list entries the index covers.
    qsizetype Size() const { return m_indexed; }

private:
    void Add(const QString& path) { ++m_counts[path]; }
    bool PrefixUnchanged(const QStringList& paths) const;
    void NoteEnds(const QStringList& paths);

    QHash<QString, int> m_counts;
    qsizetype m_indexed = 0;
    // The first and last indexed entries as they were when last seen.
    QString m_first;
    QString m_last;
    // A removal was reported; the ends are taken afresh from the list at the next Sync.
    bool m_endsStale = false;
};
