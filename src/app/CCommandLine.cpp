/*
 * Turns the program's arguments into absolute, cleaned paths in argument order, silently dropping
 * remote URLs and missing files.
 */
#include "app/CCommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

CCommandLine::CCommandLine(const QStringList& arguments, const QString& workingDir)
{
    const QDir working(workingDir);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"))) {
            const QUrl url(argument);
            if (!url.isLocalFile())
                continue;
            path = url.toLocalFile();
        }
        // An empty path would resolve to the working directory itself, which normally exists and
        // would be added.
        if (path.isEmpty())
            continue;
        path = QDir::cleanPath(working.absoluteFilePath(path));
        if (QFileInfo::exists(path))
            m_paths.append(path);
    }
}
