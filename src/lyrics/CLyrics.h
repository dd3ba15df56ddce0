#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// A word of a line that carries its own time: it starts at character `start` of the line's
// text and is sung from `timeMs` on.
struct LyricWord
{
    qint64 timeMs = 0;
    qsizetype start = 0;

    bool operator==(const LyricWord&) const = default;
};

// One line as it is shown. Times are in milliseconds of the song, the file's offset applied.
struct LyricLine
{
    qint64 timeMs = 0;
    QString text;
    // Empty when the line has no word times.
    QList<LyricWord> words;
    // When the last word ends, from a word time after the last word; -1 when not given.
    qint64 endMs = -1;

    bool operator==(const LyricLine&) const = default;
};

// The lyrics of one song: timed lines in time order, or the plain lines of a file without time
// tags (bSynced false, every time 0).
struct CLyrics
{
    // An offset beyond a day is not a correction but a broken value.
    static constexpr qint64 kMaxOffsetMs = 24LL * 3600 * 1000;

    QString strTitle;
    QString strArtist;
    QString strAlbum;
    qint64 nOffsetMs = 0;
    bool bSynced = false;
    // Times laid out by SpreadOver rather than read from the file: nothing to fill by.
    bool bSpread = false;
    QList<LyricLine> arrLines;

    bool IsEmpty() const { return arrLines.isEmpty(); }
    // The index of the line current at ms: the last one whose time has come; -1 before the
    // first line (and always for unsynced lyrics).
    int LineAt(qint64 ms) const;
    // The time of the first line after ms; -1 when none follows.
    qint64 NextChangeAfter(qint64 ms) const;
    // The words as they are sung, one line each, for readers that do not follow the time.
    QString Text() const;
    // Synced lines (and their words) shown offsetMs earlier, later for a negative offset, never
    // before the song's start; the offset adds to nOffsetMs.
    void Shift(qint64 offsetMs);
    // Unsynced lyrics laid evenly over a song of lengthMs, blank lines left out, so that they
    // page through as it plays; synced lyrics are returned as they are.
    CLyrics SpreadOver(qint64 lengthMs) const;
};
