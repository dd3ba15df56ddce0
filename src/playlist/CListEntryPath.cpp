/*
 * Turns a list entry's text into a clean local path, and a path back into bytes for a list.
 */
#include "playlist/CListEntryPath.h"

#include "base/FileName.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

QString CListEntryPath::Resolve(const QString& entry, const QString& listDir)
{
    const QString text = entry.trimmed();
    if (text.isEmpty())
        return QString();
    if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return FileName::FromUrl(QUrl(text));
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (scheme.match(text).hasMatch() || drive.match(text).hasMatch())
        return QString();
    QString path = text;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')))
        path = listDir + QLatin1Char('/') + path;
    // Folds ".." and doubled slashes by text: "../a.mp3" in "/m/x" gives "/m/a.mp3", and "//a.mp3"
    // from listDir "/" gives "/a.mp3".
    return QDir::cleanPath(path);
}

QByteArray CListEntryPath::Written(const QString& path)
{
    const QByteArray bytes = FileName::Encode(path);
    return FileName::IsWellFormed(bytes) ? bytes : FileName::ToUrl(path).toEncoded();
}
