#pragma once

#include "lyrics/CLyrics.h"

// How much of the current line has been sung at a moment: the characters before `from` are
// sung, those in [from, to) are being sung and `fraction` of them is done. With word times the
// span is one word; without, one character, each getting an even share of the line's time.
struct CLyricsFill
{
    qsizetype from = 0;
    qsizetype to = 0;
    double fraction = 0.0;
    // The span fills from startMs to endMs; the fill moves only while the time is between them.
    qint64 startMs = 0;
    qint64 endMs = 0;
    // When it starts moving again after ms: the next span's start; -1 when the line is done.
    qint64 resumeMs = -1;

    // lineEndMs: when the line gives way to the next (the next line's time, or the song's
    // end); a line without word times is sung evenly up to it.
    static CLyricsFill At(const LyricLine& line, qint64 lineEndMs, qint64 ms);

    bool IsMoving(qint64 ms) const { return ms >= startMs && ms < endMs; }

    bool operator==(const CLyricsFill&) const = default;
};
