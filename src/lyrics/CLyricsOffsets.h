#pragma once

#include "base/CSafeSave.h"

#include <QHash>
#include <QString>

#include <optional>

// The lyrics offsets the user set song by song from the desktop lyrics' menu, and where they are
// kept: in the [offset:] of the song's .lrc file while that can be written, otherwise in a small
// file of the player's own. For a .lrc it rewrote, the offset the file had before is remembered
// too, so that resetting puts it back.
class CLyricsOffsets
{
public:
    // The file of the player's own, in the folder of its settings.
    static constexpr const char* kFileName = "lyrics_offsets.txt";
    static constexpr qint64 kStepMs = 100;

    void Load(const QString& filePath);
    // Writes the file only when it holds something or is there already.
    CSafeSave::Result Save(const QString& filePath) const;

    // What is added to the offset of the song's lyrics, kept here.
    qint64 ExtraFor(const QString& song) const { return m_songs.value(song, 0); }
    // Shows the song's lyrics deltaMs earlier (later for a negative delta) than they are now;
    // they were read from lrcPath (empty for the song's tags), with fileOffsetMs of their own.
    void Adjust(const QString& song, const QString& lrcPath, qint64 fileOffsetMs, qint64 deltaMs);
    // Takes back every adjustment of the song's lyrics.
    void Reset(const QString& song, const QString& lrcPath);

private:
    // Extra offsets by song path, for lyrics that could not be written.
    QHash<QString, qint64> m_songs;
    // The offset a .lrc had before the first adjustment was written into it, by its path.
    QHash<QString, qint64> m_originals;
};
