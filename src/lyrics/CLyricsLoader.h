#pragma once

#include "lyrics/CLyrics.h"

#include <QString>

// Finds, reads, decodes and parses the lyrics of one song.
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

    // The lyrics file of songPath, looked for as CLrcFinder does with ownLyricsDir.
    static Result LoadFor(const QString& songPath, const QString& ownLyricsDir);
    // One lyrics file.
    static Result LoadFile(const QString& lrcPath);
};
