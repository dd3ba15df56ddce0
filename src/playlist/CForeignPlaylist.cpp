/*
 * Moves song lists between playlist files and memory, with the path's suffix alone choosing PLS or
 * M3U code in both directions. Reading goes from size-limited bytes through decoding to a parser,
 * which also gets the list's folder for relative entries. Writing builds all the bytes first and
 * then hands them to CSafeSave.
 */
#include "playlist/CForeignPlaylist.h"

#include "base/CSafeSave.h"
#include "base/RegularFile.h"
#include "playlist/CM3uList.h"
#include "playlist/CPlsList.h"
#include "tag/CTextGuess.h"

namespace
{
// A list of a hundred thousand songs with long paths stays well below this.
constexpr qint64 kMaxListBytes = 64 * 1024 * 1024;

bool IsPls(const QString& path)
{
    return path.endsWith(QStringLiteral(".pls"), Qt::CaseInsensitive);
}

QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // No slash (-1) and a slash at 0 both give "/"; "/a/b.pls" gives "/a".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}
} // namespace

bool CForeignPlaylist::IsPlaylistFile(const QString& path)
{
    return IsPls(path) || path.endsWith(QStringLiteral(".m3u"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive);
}

QStringList CForeignPlaylist::Read(const QString& filePath)
{
    const RegularFile::Contents contents = RegularFile::Read(filePath, kMaxListBytes);
    // A failed read returns the same empty list as a file without usable entries.
    if (contents.status != RegularFile::Status::Read)
        return {};
    const QString text = CTextGuess::DecodeDocument(contents.bytes).text;
    return IsPls(filePath) ? CPlsList::Parse(text, FolderOf(filePath))
                           : CM3uList::Parse(text, FolderOf(filePath));
}

bool CForeignPlaylist::Write(const QString& filePath, const QStringList& paths)
{
    const QByteArray bytes = IsPls(filePath) ? CPlsList::Write(paths) : CM3uList::Write(paths);
    return static_cast<bool>(CSafeSave::Write(filePath, bytes));
}
