#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>

// Turns album images into their tracks: an image that a cue sheet of its folder describes, or
// that carries one inside, is added as one playlist entry per track (CTrackEntry), a sheet as
// the tracks it describes, and every other file as itself.
class CAlbumTracks
{
public:
    CAlbumTracks() = delete;

    // The entries for a path the user adds (a file, an image, a sheet); empty for a sheet that
    // names no file found.
    static QStringList EntriesFor(const QString& path);
    // EntriesFor of each path, looked for on a worker thread waited for up to kLookBound, so a
    // folder on a dead network share cannot freeze the window. Past the bound each path is itself.
    static QList<QStringList> EntriesWithin(const QStringList& paths);
    static constexpr std::chrono::milliseconds kLookBound{500};
    // The entries of the tracks of the sheet inside the image; empty when it carries none.
    static QStringList TracksInside(const QString& image);
    // Per name of an image in folder that one of the sheets describes, its tracks' entries.
    // names are the folder's entries, sheets the sheets among them; the first sheet in the
    // given order that names an image has it.
    static QHash<QString, QStringList>
    TracksInFolder(const QString& folder, const QStringList& names, const QStringList& sheets);
};
