/*
 * Supplies the product name and names taken from the running executable, which need an existing
 * QCoreApplication.
 */
#include "platform/AppInfo.h"
#include "base/ProductName.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace AppInfo
{
QString ApplicationName()
{
    // Cuts at the last dot: "app.v2.bin" gives "app.v2".
    return QFileInfo(ExecutablePath()).completeBaseName();
}

QString ProductName()
{
    return QString::fromUtf8(kProductName);
}

QString ExecutablePath()
{
    return QCoreApplication::applicationFilePath();
}
} // namespace AppInfo
