#pragma once

#include "lyrics/CLyrics.h"
#include "tag/CTagLyrics.h"

#include <QString>

// Finds, reads, decodes and parses the lyrics of one song.
class CTrackTitles;

class CLyricsLoader
{
public:
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    enum class Status {
        Loaded,
        // No lyrics file, or one with no words in it.
        None,
        // Larger than kMaxFileBytes, more lines than the parser takes, or unreadable.
        Refused,
    };

    struct Result
    {
        Status status = Status::None;
        QString path;
        CLyrics lyrics;
    };

    CLyricsLoader() = delete;

    // The lyrics file of songPath, looked for as CLrcFinder does with ownLyricsDir; without one,
    // the lyrics in the song's tags (path empty). A track's title comes from titles (the
    // player's, with the encodings chosen for sheets), or from its sheet read afresh.
    static Result LoadFor(const QString& songPath, const QString& ownLyricsDir,
                          const CTrackTitles* titles = nullptr);
    // The song's tags: a text with LRC time tags, else the lines of a SYLT frame, else a text
    // without time tags, unsynced.
    static Result LoadTags(const QString& songPath);
    // One lyrics file.
    static Result LoadFile(const QString& lrcPath);

private:
    static CLyrics Synced(const QList<CTagLyrics::Line>& lines);
};
