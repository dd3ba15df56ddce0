/*
 * Answers title and length queries at once from a cache that the loader's thread fills. The first
 * query for a shown title also records its path and puts it at the front of the reading. When the
 * loader reports back, titlesChanged tells the view to ask again.
 */
#include "playlist/CTagTitles.h"

#include <algorithm>

CTagTitles::CTagTitles(QObject* parent)
    : QObject(parent), m_cache(std::make_shared<CTagCache>()), m_loader(m_cache)
{
    // Both signals are emitted on the reading thread with the loader's mutex held. The automatic
    // connection type queues them to this object's thread, so m_asked needs no lock and a receiver
    // may call the loader again.
    connect(&m_loader, &CTagLoader::cacheLoaded, this, &CTagTitles::titlesChanged);
    connect(&m_loader, &CTagLoader::tagsRead, this, &CTagTitles::OnTagsRead);
}

void CTagTitles::OnTagsRead(const QStringList& paths)
{
    // Only rows the view asked for can show differently; the rest are read for later.
    if (std::any_of(paths.cbegin(), paths.cend(),
                    [this](const QString& path) { return m_asked.contains(path); }))
        emit titlesChanged();
}

void CTagTitles::LoadCache(const QString& filePath)
{
    m_loader.LoadCache(filePath);
}

bool CTagTitles::SaveCache(const QString& filePath, const CPathList& keep) const
{
    return m_cache->Save(filePath, keep.size(), [&](qsizetype i) { return keep.at(i); });
}

QString CTagTitles::ShownTitle(const QString& path)
{
    if (!m_asked.contains(path)) {
        m_asked.insert(path);
        m_loader.ReadFirst(path);
    }
    return KnownTitle(path);
}

QString CTagTitles::KnownTitle(const QString& path) const
{
    const std::optional<CTagCache::Entry> entry = m_cache->Find(path);
    return entry ? entry->tags.ShownTitle() : QString();
}

qint64 CTagTitles::KnownLength(const QString& path) const
{
    const std::optional<CTagCache::Entry> entry = m_cache->Find(path);
    return entry ? entry->tags.lengthMs : 0;
}

void CTagTitles::ReadAll(const CPathList& paths, qsizetype from)
{
    m_loader.ReadInBackground(paths, from);
}
