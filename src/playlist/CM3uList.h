#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// M3U and M3U8 as other players write them: one entry per line, "#" lines (#EXTM3U, #EXTINF)
// are comments.
class CM3uList
{
public:
    CM3uList() = delete;

    // The paths of text's entries, relative ones taken from listDir.
    static QStringList Parse(const QString& text, const QString& listDir);
    // An extended M3U of the paths, each as CListEntryPath writes it.
    static QByteArray Write(const QStringList& paths);
};
