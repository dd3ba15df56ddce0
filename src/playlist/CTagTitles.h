#pragma once

#include "playlist/CPathList.h"
#include "playlist/CTagLoader.h"
#include "tag/CTagCache.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

// The tag titles of the list's songs, for the list to show: what the cache file and the reading
// so far know, with the rows the view asks about read (or checked against their files) ahead of
// the rest. Lives in the window's thread.
class CTagTitles : public QObject
{
    Q_OBJECT

public:
    explicit CTagTitles(QObject* parent = nullptr);

    // Starts reading the cache file; its titles are shown once it is in.
    void LoadCache(const QString& filePath);
    // Writes the cache entries of the list's songs.
    bool SaveCache(const QString& filePath, const CPathList& keep) const;

    // "歌手 - 标题" of path as known so far, empty where nothing is known yet or the tags have no
    // title. The first time a path is asked for, it is read, or checked, ahead of the rest.
    QString ShownTitle(const QString& path);
    // As ShownTitle, but asks for nothing to be read: for going over the whole list.
    QString KnownTitle(const QString& path) const;
    // The length the tags' audio properties gave, in ms; 0 where nothing is known yet.
    qint64 KnownLength(const QString& path) const;
    // Reads, in the background, every song of paths (from = the first entry not given before).
    void ReadAll(const CPathList& paths, qsizetype from = 0);

signals:
    // Titles of rows the view asked for may now read differently.
    void titlesChanged();

private:
    void OnTagsRead(const QStringList& paths);

    // Shared with the reading thread, which may outlive this object by a stalled read.
    std::shared_ptr<CTagCache> m_cache;
    // Paths the view asked for, so each is put ahead once.
    QSet<QString> m_asked;
    CTagLoader m_loader;
};
