/*
 * Tests the cases in a fixed order: no folder can be written, then the folder is busy, then a
 * first save goes to the fallback folder. The first that fits gives the text, so at most one
 * notice is told, and an empty string means there is none.
 */
#include "app/CFilesNotice.h"

#include "platform/AppInfo.h"
#include "platform/CProgramLocation.h"

#include <QDir>

namespace
{
QString Shown(const QString& dir)
{
    return QDir::toNativeSeparators(dir);
}

// Neither file has been saved to the data folder yet: both are still read from the origin.
bool NothingSavedYet(const CProgramLocation& location)
{
    // One file already read from the data folder is enough for false: a saved ini ends the
    // fallback notice even while the playlist still comes from the origin.
    for (const QString& name : {QStringLiteral("lanxiu.ini"), QStringLiteral("Default.xpl")}) {
        if (CProgramLocation::ReadPath(location.DataDir(), location.OriginDir(), name) ==
            QDir(location.DataDir()).filePath(name))
            return false;
    }
    return true;
}
} // namespace

QString CFilesNotice::Text(const CProgramLocation& location, bool busy)
{
    using Storage = CProgramLocation::Storage;
    const QString data = Shown(location.DataDir());
    if (location.GetStorage() == Storage::Nowhere) {
        // Both paths go in through one arg call, so a "%2" inside the first is not taken for a
        // placeholder.
        if (location.OriginDir() != location.DataDir())
            return QStringLiteral("程序所在的文件夹“%1”和配置文件夹“%2”都不能写入，"
                                  "这次的设置和播放列表将不会保存。")
                .arg(Shown(location.OriginDir()), data);
        return QStringLiteral("配置文件夹“%1”不能写入，这次的设置和播放列表将不会保存。").arg(data);
    }
    if (busy)
        return QStringLiteral("另一个%1正在使用文件夹“%2”。为免覆盖它的播放列表和设置，"
                              "这次运行中的更改将不会保存。")
            .arg(AppInfo::ProductName(), data);
    if (location.GetStorage() == Storage::Fallback && NothingSavedYet(location))
        return QStringLiteral("程序所在的文件夹“%1”不能写入，设置和播放列表将改为保存在"
                              "配置文件夹“%2”中，以后启动时也从那里读取。")
            .arg(Shown(location.OriginDir()), data);
    return QString();
}
