#pragma once

#include <QString>

// The kinds of file the player offers to add: by name only, as the folder scan, the drop and the
// add-file dialog see them. Letters match in either case; names from Windows often end in ".MP3".
namespace MusicTypes
{
// The folder scan's rule: the name ends in "mp3", "wma" or "wav" (no dot needed), or in
// ".flac", ".ape", ".ogg", ".opus", ".m4a" or ".aac".
bool IsMusicName(const QString& name);
// The last name of path has one of those endings after its last dot.
bool IsMusicFile(const QString& path);
// A file the player takes when it is given one: a music file, or a cue sheet of an album.
bool IsOpenableFile(const QString& path);
// The add-file dialog's one file type, with a pattern per ending that matches either case.
QString DialogFilter();
} // namespace MusicTypes
