/*
 * Reads and writes M3U text line by line, leaving the form of each entry to CListEntryPath.
 */
#include "playlist/CM3uList.h"

#include "playlist/CListEntryPath.h"

QStringList CM3uList::Parse(const QString& text, const QString& listDir)
{
    QStringList paths;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Trimming also removes the "\r" of a Windows line end, so a blank line there counts as
        // empty.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (QString path = CListEntryPath::Resolve(line.toString(), listDir); !path.isEmpty())
            paths << path;
    }
    return paths;
}

QByteArray CM3uList::Write(const QStringList& paths)
{
    QByteArray bytes("#EXTM3U\n");
    for (const QString& path : paths)
        bytes += CListEntryPath::Written(path) + '\n';
    return bytes;
}
