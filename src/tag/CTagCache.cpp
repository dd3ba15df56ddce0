/*
 * Keeps tag entries by path in a hash and moves them to and from a binary file. One mutex guards
 * the hash and is held only for short stretches while loading, so lookups from other threads get
 * in between parts. Load and Save share one layout: magic, version and count, then the entries,
 * with paths as encoded bytes. A change to the fields or their order must be made in both and
 * needs a new kVersion.
 */
#include "tag/CTagCache.h"

#include "base/CSafeSave.h"
#include "base/FileName.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSet>

#include <sys/stat.h>

namespace
{

// "SvTC" and the layout's version; a file of any other version is read as no cache at all.
constexpr quint32 kMagic = 0x53765443;
constexpr quint32 kVersion = 1;
// Entries put in at once while loading: the first screen's worth, then larger parts, so the
// window's thread never waits long for the lock.
constexpr qsizetype kFirstPart = 256;
constexpr qsizetype kLaterPart = 16384;

} // namespace

CTagCache::Stamp CTagCache::Stamp::Of(const QString& path)
{
    struct stat info = {};
    if (::stat(FileName::Encode(path).constData(), &info) != 0)
        return {};
    // The cast comes before the multiplication so that the product is 64-bit; 1.5 s becomes
    // 1500000000.
    return {static_cast<qint64>(info.st_size),
            static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<CTagCache::Entry> CTagCache::Find(const QString& path) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_entries.constFind(path);
    if (it == m_entries.constEnd())
        return std::nullopt;
    // Copied out while the lock is held, since another thread's Put may move the hash's entries
    // afterwards.
    return *it;
}

void CTagCache::Put(const QString& path, const Entry& entry)
{
    const std::lock_guard lock(m_mutex);
    m_entries.insert(path, entry);
}

qsizetype CTagCache::Size() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}

bool CTagCache::Load(const QString& filePath, const std::function<void()>& partIn)
{
    {
        const std::lock_guard lock(m_mutex);
        m_entries.clear();
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read whole first: one system call rather than one per field.
    const QByteArray bytes = file.readAll();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 version = 0;
    qint64 count = 0;
    in >> magic >> version >> count;
    // A file too short for the header leaves zeros and fails on the magic. The count is bounded by
    // the file's size before reserve() trusts it: 1600 bytes may claim at most 100 entries.
    if (magic != kMagic || version != kVersion || count < 0 || count > bytes.size() / 16)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        m_entries.reserve(count);
    }
    QList<std::pair<QString, Entry>> part;
    qsizetype partSize = kFirstPart;
    // The lock is released before partIn() runs, so that it may call Find or Size; the mutex is
    // not recursive. 20000 entries go in as 256, 16384 and 3360.
    auto publish = [&] {
        {
            const std::lock_guard lock(m_mutex);
            for (auto& [path, entry] : part)
                m_entries.insert(path, entry);
        }
        part.clear();
        partSize = kLaterPart;
        if (partIn)
            partIn();
    };
    for (qint64 i = 0; i < count; ++i) {
        QByteArray name;
        Entry entry;
        qint32 track = 0;
        in >> name >> entry.stamp.size >> entry.stamp.mtimeNs >> entry.tags.title >>
            entry.tags.artist >> entry.tags.album >> track >> entry.tags.lengthMs;
        if (in.status() != QDataStream::Ok)
            break;
        entry.tags.track = track;
        part.append({FileName::Decode(name), entry});
        if (part.size() >= partSize)
            publish();
    }
    // Puts in the remainder, also after a break; with nothing left, partIn() is still called.
    publish();
    return in.status() == QDataStream::Ok && in.atEnd();
}

bool CTagCache::Save(const QString& filePath, qsizetype count,
                     const std::function<QString(qsizetype)>& pathAt) const
{
    QByteArray entries;
    qint64 written = 0;
    {
        QDataStream out(&entries, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        QSet<QString> seen;
        // Held across the pathAt() calls, so pathAt must not call back into this cache.
        const std::lock_guard lock(m_mutex);
        for (qsizetype i = 0; i < count; ++i) {
            const QString path = pathAt(i);
            const auto it = m_entries.constFind(path);
            if (it == m_entries.constEnd() || seen.contains(path))
                continue;
            seen.insert(path);
            const Entry& entry = it.value();
            out << FileName::Encode(path) << entry.stamp.size << entry.stamp.mtimeNs
                << entry.tags.title << entry.tags.artist << entry.tags.album
                << qint32(entry.tags.track) << entry.tags.lengthMs;
            ++written;
        }
    }
    // The header is built last because skipped and repeated paths make the count known only now.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << kVersion << written;
    }
    return static_cast<bool>(CSafeSave::Write(filePath, bytes + entries));
}
