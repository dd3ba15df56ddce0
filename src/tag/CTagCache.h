#pragma once

#include "tag/CTagInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <mutex>
#include <optional>

// The tags read so far, each with the size and modification time its file had then, so that a
// restart shows them at once and reads again only the files that changed. Kept in a file of
// its own beside the playlist. Used from the reading thread and the window's thread at once.
class CTagCache
{
public:
    // A file as it was when its tags were read; size -1 for a file that could not be looked at.
    struct Stamp
    {
        qint64 size = -1;
        qint64 mtimeNs = 0;

        // The file at path as it is now.
        static Stamp Of(const QString& path);
        bool operator==(const Stamp&) const = default;
    };

    struct Entry
    {
        Stamp stamp;
        CTagInfo tags;
    };

    std::optional<Entry> Find(const QString& path) const;
    void Put(const QString& path, const Entry& entry);
    qsizetype Size() const;

    // Replaces what is held by the file's entries, in parts: the first few (the top of the
    // list, which the view shows first) at once, then larger ones, and partIn() after each.
    // Gives false for a missing or damaged file; the entries before the damage are kept, as
    // each is checked against its file anyway.
    bool Load(const QString& filePath, const std::function<void()>& partIn = {});
    // Writes the entries of pathAt(0) .. pathAt(count - 1) (the playlist's songs), in that order
    // and each once; the file is replaced only once it is whole.
    bool Save(const QString& filePath, qsizetype count,
              const std::function<QString(qsizetype)>& pathAt) const;

private:
    mutable std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};
