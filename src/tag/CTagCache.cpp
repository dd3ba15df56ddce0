#include "tag/CTagCache.h"

#include "base/CSafeSave.h"
#include "base/FileName.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <sys/stat.h>

namespace
{

// "SvTC" and the layout's version; a file of any other version is read as no cache at all.
constexpr quint32 kMagic = 0x53765443;
constexpr quint32 kVersion = 1;

} // namespace

CTagCache::Stamp CTagCache::Stamp::Of(const QString& path)
{
    struct stat info = {};
    if (::stat(FileName::Encode(path).constData(), &info) != 0)
        return {};
    return {static_cast<qint64>(info.st_size),
            static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<CTagCache::Entry> CTagCache::Find(const QString& path) const
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_entries.constFind(path);
    if (it == m_entries.constEnd())
        return std::nullopt;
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

bool CTagCache::Load(const QString& filePath)
{
    QHash<QString, Entry> entries;
    QFile file(filePath);
    bool whole = false;
    if (file.open(QIODevice::ReadOnly)) {
        // Read whole first: one system call rather than one per field.
        const QByteArray bytes = file.readAll();
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_6_0);
        quint32 magic = 0;
        quint32 version = 0;
        qint64 count = 0;
        in >> magic >> version >> count;
        if (magic == kMagic && version == kVersion && count >= 0 && count <= bytes.size() / 16) {
            entries.reserve(count);
            for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                QByteArray name;
                Entry entry;
                qint32 track = 0;
                in >> name >> entry.stamp.size >> entry.stamp.mtimeNs >> entry.tags.title >>
                    entry.tags.artist >> entry.tags.album >> track >> entry.tags.lengthMs;
                entry.tags.track = track;
                entries.insert(FileName::Decode(name), entry);
            }
            whole = in.status() == QDataStream::Ok && in.atEnd();
        }
    }
    if (!whole)
        entries.clear();
    const std::lock_guard lock(m_mutex);
    m_entries = std::move(entries);
    return whole;
}

bool CTagCache::Save(const QString& filePath, const std::function<bool(const QString&)>& keep) const
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        const std::lock_guard lock(m_mutex);
        qint64 count = 0;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            count += keep(it.key()) ? 1 : 0;
        out << kMagic << kVersion << count;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            if (!keep(it.key()))
                continue;
            const Entry& entry = it.value();
            out << FileName::Encode(it.key()) << entry.stamp.size << entry.stamp.mtimeNs
                << entry.tags.title << entry.tags.artist << entry.tags.album
                << qint32(entry.tags.track) << entry.tags.lengthMs;
        }
    }
    return static_cast<bool>(CSafeSave::Write(filePath, bytes));
}
