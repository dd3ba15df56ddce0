#include "desktop/CCommandLine.h"

#include "base/FileName.h"

#include <QDir>
#include <QUrl>

CCommandLine::CCommandLine(const QStringList& arguments, const QString& workingDir)
{
    const QDir working(workingDir);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:")))
            path = FileName::FromUrl(QUrl(argument));
        if (path.isEmpty())
            continue;
        path = QDir::cleanPath(working.absoluteFilePath(path));
        if (FileName::Exists(path))
            m_paths.append(path);
    }
}
