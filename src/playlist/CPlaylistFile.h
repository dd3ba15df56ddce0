#pragma once

#include "base/CSafeSave.h"
#include "playlist/CPathList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The playlist file Default.xpl: a little-endian signed 32-bit count followed by that many
// length-prefixed paths, each stored as its bytes in the file system's encoding. Widget-free;
// the player window calls Load once at start-up and Save once at exit.
class CPlaylistFile
{
public:
    enum class Status {
        Ok,      // the whole list was read
        Missing, // no file, or it could not be opened: an empty list, nothing to tell the user
        Damaged, // the file ends inside the count or a record: paths holds what was complete
        Refused, // no regular file (a FIFO, a device, a link to one) or far too large for a
                 // playlist: an empty list, and the thing of that name is not to be replaced
    };

    struct Result
    {
        CPathList paths;
        Status status = Status::Ok;
    };

    CPlaylistFile() = delete;

    // The bytes of a file holding paths, in order. Every length uses its shortest prefix.
    static QByteArray Encode(const CPathList& paths);
    // Reads every prefix form and the UTF-16 record form. A count of zero or below is an empty
    // list; bytes after the last record are ignored. Never yields Missing.
    static Result Decode(const QByteArray& bytes);

    // Missing when the file cannot be opened for reading; never blocks on a FIFO.
    static Result Load(const QString& filePath);
    // Writes a new file and puts it in place of the old one only once it is complete, so a
    // failed save leaves the previous file as it was.
    static CSafeSave::Result Save(const QString& filePath, const CPathList& paths);

    // Copies filePath to BackupPath(filePath), replacing an older copy; for keeping a damaged
    // file before the next save overwrites it.
    static bool KeepBackup(const QString& filePath);
    static QString BackupPath(const QString& filePath) { return filePath + QStringLiteral(".bak"); }
};
