#pragma once

#include <QString>
#include <QStringList>

// Playlist files of other programs (M3U, M3U8, PLS), by their suffix: the text decoded as it
// was written (UTF-8, or GBK from Windows), each entry a path the player holds.
class CForeignPlaylist
{
public:
    CForeignPlaylist() = delete;

    // .m3u, .m3u8 or .pls, in any letter case.
    static bool IsPlaylistFile(const QString& path);
    // The songs filePath lists, relative ones from its folder; empty when it cannot be read.
    static QStringList Read(const QString& filePath);
    // Writes paths to filePath in the format its suffix names (M3U for any other suffix).
    static bool Write(const QString& filePath, const QStringList& paths);
};
