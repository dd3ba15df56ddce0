#include "playlist/CTagTitles.h"

CTagTitles::CTagTitles(QObject* parent)
    : QObject(parent), m_cache(std::make_shared<CTagCache>()), m_loader(m_cache)
{
    connect(&m_loader, &CTagLoader::cacheLoaded, this, &CTagTitles::titlesChanged);
    connect(&m_loader, &CTagLoader::tagsRead, this, &CTagTitles::titlesChanged);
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

void CTagTitles::ReadAll(const CPathList& paths, qsizetype from)
{
    m_loader.ReadInBackground(paths, from);
}
