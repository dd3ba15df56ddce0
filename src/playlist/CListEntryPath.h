#pragma once

#include <QByteArray>
#include <QString>

// One entry of a playlist another program wrote, as a path the player holds: a file:// URL
// turned into its file, Windows separators into ours, and a relative path taken from the
// list's own folder. What names no local file here (a web address, a Windows drive) is none.
class CListEntryPath
{
public:
    CListEntryPath() = delete;

    // The path for entry, or empty when it names nothing the player can play.
    static QString Resolve(const QString& entry, const QString& listDir);
    // How path is written into a list: its UTF-8 name, or a file:// URL when its bytes are not
    // UTF-8, so that the list stays one encoding and the name comes back byte for byte.
    static QByteArray Written(const QString& path);
};
