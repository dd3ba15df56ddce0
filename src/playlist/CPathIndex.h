#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A hash of the playlist's paths beside the list itself, so "is this path in the playlist?"
// costs O(1) and answers exactly as a walk over the list would: whole path, case-sensitive.
// Duplicate entries are counted, so removing one of two equal entries keeps the path known.
//
// The index follows the list it was last synced with. Appending to the list needs no call:
// Sync picks up the new tail. Any other change (removing, replacing, reordering) must be
// reported through Removed or Rebuild.
class CPathIndex
{
public:
    // Adds entries appended since the last look; rebuilds when the list got shorter than
    // what was indexed (it was replaced without a word).
    void Sync(const QStringList& paths);
    void Rebuild(const QStringList& paths);
    // One entry equal to path has left the list.
    void Removed(const QString& path);
    void Clear();

    bool Contains(const QString& path) const { return m_counts.contains(path); }
    // Number of list entries the index covers.
    qsizetype Size() const { return m_indexed; }

private:
    void Add(const QString& path) { ++m_counts[path]; }

    QHash<QString, int> m_counts;
    qsizetype m_indexed = 0;
};
