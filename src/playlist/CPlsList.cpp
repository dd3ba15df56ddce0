/*
 * Reads and writes PLS playlists; reading picks out the numbered file lines and skips every other
 * line, section headers included.
 */
#include "playlist/CPlsList.h"

#include "playlist/CListEntryPath.h"

#include <map>

QStringList CPlsList::Parse(const QString& text, const QString& listDir)
{
    // Sorted by number, so File10 comes after File2 wherever the lines stand in the text; for a
    // repeated number emplace keeps the first path that resolved.
    std::map<int, QString> entries;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // "file" takes four characters, so '=' at index 5 or later leaves room for a number:
        // "File1=a" passes, "File=a" does not.
        if (equals < 5 || !line.startsWith(QLatin1String("file"), Qt::CaseInsensitive))
            continue;
        bool numbered = false;
        const int number = line.mid(4, equals - 4).toInt(&numbered);
        if (!numbered)
            continue;
        if (QString path = CListEntryPath::Resolve(line.mid(equals + 1).toString(), listDir);
            !path.isEmpty())
            entries.emplace(number, path);
    }
    QStringList paths;
    for (auto& [number, path] : entries)
        paths << path;
    return paths;
}

QByteArray CPlsList::Write(const QStringList& paths)
{
    QByteArray bytes("[playlist]\n");
    for (qsizetype i = 0; i < paths.size(); ++i)
        bytes +=
            "File" + QByteArray::number(i + 1) + '=' + CListEntryPath::Written(paths[i]) + '\n';
    bytes += "NumberOfEntries=" + QByteArray::number(paths.size()) + "\nVersion=2\n";
    return bytes;
}
