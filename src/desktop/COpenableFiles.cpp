/*
 * Decides whether a path or URI may be opened and answers with the path or the reason for refusing
 * it. CheckUri reduces a URI to a local path, CheckPath passes its path on as it is, and both end
 * in CheckFile, which asks the file system.
 */
#include "desktop/COpenableFiles.h"

#include "base/FileName.h"
#include "playlist/CForeignPlaylist.h"
#include "playlist/MusicTypes.h"

#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// An empty path beside a reason means refusal; an accepted file has its path and an empty reason.
IOpenCheck::Verdict Refused(const QString& why)
{
    return {QString(), why};
}
} // namespace

IOpenCheck::Verdict COpenableFiles::CheckUri(const QString& uri) const
{
    QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return Refused(QStringLiteral("not a file: URI"));
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return Refused(QStringLiteral("a file of another machine"));
    // The file's name ends where the path does; a query or fragment would be dropped unseen.
    if (url.hasQuery() || url.hasFragment())
        return Refused(QStringLiteral("a query or fragment names no file"));
    url.setHost(QString());
    return CheckFile(FileName::FromUrl(url), false);
}

IOpenCheck::Verdict COpenableFiles::CheckPath(const QString& path) const
{
    return CheckFile(path, true);
}

IOpenCheck::Verdict COpenableFiles::CheckFile(const QString& path, bool folderAllowed)
{
    if (!path.startsWith(QLatin1Char('/')))
        return Refused(QStringLiteral("not an absolute path"));
    if (path.contains(QChar(u'\0')))
        return Refused(QStringLiteral("a name holding a NUL byte"));
    const QByteArray bytes = FileName::Encode(path);
    struct stat info;
    // stat follows symbolic links, so a link is judged by its target and a dangling one is refused
    // here.
    if (::stat(bytes.constData(), &info) != 0)
        return Refused(QStringLiteral("no such file"));
    if (S_ISDIR(info.st_mode)) {
        if (folderAllowed)
            return {path, QString()};
        return Refused(QStringLiteral("a folder"));
    }
    // Pipes, sockets and devices stop here; merely opening a pipe for reading can block until a
    // writer comes.
    if (!S_ISREG(info.st_mode))
        return Refused(QStringLiteral("not a regular file"));
    if (!MusicTypes::IsOpenableFile(path) && !CForeignPlaylist::IsPlaylistFile(path))
        return Refused(QStringLiteral("not a music file"));
    // As the player itself will open it, whatever user started it.
    if (::faccessat(AT_FDCWD, bytes.constData(), R_OK, AT_EACCESS) != 0)
        return Refused(QStringLiteral("not readable"));
    return {path, QString()};
}
