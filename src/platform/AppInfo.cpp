#include "platform/AppInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace AppInfo
{
QString ApplicationName()
{
    return QFileInfo(ExecutablePath()).completeBaseName();
}

QString ProgramDir()
{
    return QCoreApplication::applicationDirPath();
}

QString ExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}
} // namespace AppInfo
