#pragma once

#include <QString>
#include <QStringList>

// The kinds of file the player offers to add: by name only, as the folder scan, the drop, the
// add-file dialog, the command line and the desktop entry see them. One table holds them all,
// so that what one of these offers the others offer too. Letters match in either case; names
// from Windows often end in ".MP3".
namespace MusicTypes
{
// The folder scan's rule: the name ends in "mp3", "wma" or "wav" (no dot needed), or in one of
// the other endings after a dot (".flac", ".ape", ".wv", ".dsf" ...).
bool IsMusicName(const QString& name);
// The last name of path has one of the endings after its last dot.
bool IsMusicFile(const QString& path);
// A file the player takes when it is given one: a music file, or a cue sheet of an album.
bool IsOpenableFile(const QString& path);
// The add-file dialog's one file type, a plain pattern per ending ("*.mp3"); the dialog matches
// them in either letter case.
QString DialogFilter();
// The MIME types of the files the player takes, cue sheets too, as the desktop entry, the
// AppStream metadata and MPRIS announce them.
QStringList MimeTypes();
// The endings, in lower case and without the dot.
QStringList Endings();
} // namespace MusicTypes
