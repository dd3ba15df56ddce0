#include "platform/AppInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace AppInfo
{
QString ApplicationName()
{
    return QFileInfo(ExecutablePath()).completeBaseName();
}

QString ProductName()
{
    return QStringLiteral("澜岫音乐伴侣");
}

QString ExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}
} // namespace AppInfo
