#pragma once

#include "audio/CReplayGain.h"

#include <QString>

#include <chrono>

// Reads a song's ReplayGain from its tags: ID3v2 TXXX:REPLAYGAIN_* and RVA2, Vorbis comments,
// APEv2, and Opus R128_TRACK_GAIN / R128_ALBUM_GAIN; and the album's name, by which the player
// tells whether neighbouring songs are of one album.
class CReplayGainReader
{
public:
    struct Result
    {
        ReplayGainTags gains;
        QString album;
    };

    CReplayGainReader() = delete;

    // Empty values for a file without such tags or that cannot be read.
    static Result Read(const QString& path);
    // As Read, on a worker thread waited for up to `bound`: a file system whose reads block
    // (a dead network share) cannot hold the caller. Empty values past the bound.
    static Result ReadWithin(const QString& path, std::chrono::milliseconds bound);

    // "-6.02 dB", "+1.5", "0,98" ...: the number it begins with.
    static std::optional<double> ParseNumber(const QString& text);
};
