#pragma once

#include <QString>
#include <QtGlobal>

// What the list, the media controls and the desktop lyrics show of a song's tags. Empty texts
// and a zero track or length mean the tags do not say.
struct CTagInfo
{
    QString title;
    QString artist;
    QString album;
    int track = 0;
    qint64 lengthMs = 0;

    // "歌手 - 标题", or the title alone without an artist; empty without a title, where the
    // file name stands instead.
    QString ShownTitle() const
    {
        if (title.isEmpty())
            return QString();
        return artist.isEmpty() ? title : artist + QStringLiteral(" - ") + title;
    }

    bool operator==(const CTagInfo&) const = default;
};
