#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The lyrics a song's own tags carry: texts (ID3v2 USLT, a LYRICS or UNSYNCEDLYRICS Vorbis
// comment, the MP4 and APE lyrics items), which may hold LRC time tags, and the timed lines of an
// ID3v2 SYLT frame. What to make of them is the lyrics reader's business.
class CTagLyrics
{
public:
    struct Line
    {
        qint64 timeMs = 0;
        QString text;

        bool operator==(const Line&) const = default;
    };

    struct Lyrics
    {
        // In the order the tag keeps them.
        QStringList texts;
        // From the first SYLT frame of lyrics (or of any kind when none says lyrics), in the
        // frame's order; times in milliseconds of the song.
        QList<Line> synced;

        bool IsEmpty() const { return texts.isEmpty() && synced.isEmpty(); }
    };

    CTagLyrics() = delete;

    // Nothing for a path that is no regular file or holds no tag TagLib knows.
    static Lyrics Read(const QString& songPath);
};
