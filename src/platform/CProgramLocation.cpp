#include "platform/CProgramLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

// Set by the build from the install layout; relative to the executable's folder.
#ifndef SONVIRA_INSTALLED_DATA_DIR
#define SONVIRA_INSTALLED_DATA_DIR "../share/sonvira"
#endif
#ifndef SONVIRA_INSTALLED_PLUGIN_DIR
#define SONVIRA_INSTALLED_PLUGIN_DIR "../lib/sonvira"
#endif

namespace
{
const QString kSkinFolder = QStringLiteral("Skin");
const QString kAppFolder = QStringLiteral("sonvira");

bool IsDir(const QString& path)
{
    return QFileInfo(path).isDir();
}
} // namespace

CProgramLocation CProgramLocation::Detect()
{
    return ForExecutableDir(QCoreApplication::applicationDirPath());
}

CProgramLocation CProgramLocation::ForExecutableDir(const QString& exeDir)
{
    const QDir exe(exeDir);
    const QString ownSkins = exe.filePath(kSkinFolder);
    const QString installedSkins = QDir(InstalledDataDir(exeDir)).filePath(kSkinFolder);

    CProgramLocation location;
    location.m_pluginDirs = {
        exeDir, QDir::cleanPath(exe.filePath(QStringLiteral(SONVIRA_INSTALLED_PLUGIN_DIR)))};
    location.m_installed = IsDir(installedSkins) || !CanWrite(exeDir);
    if (!location.m_installed) {
        location.m_dataDir = exeDir;
        location.m_skinDir = ownSkins;
        return location;
    }

    location.m_dataDir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(kAppFolder);
    // A folder that cannot be made shows up as settings that are not kept, as on a read-only
    // medium before.
    QDir().mkpath(location.m_dataDir);

    // The installed tree's own skins; else a read-only copy's own; else any data folder of
    // the desktop's that has them.
    location.m_skinDir = installedSkins;
    if (!IsDir(installedSkins)) {
        const QString shared = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                      kAppFolder + QLatin1Char('/') + kSkinFolder,
                                                      QStandardPaths::LocateDirectory);
        if (IsDir(ownSkins))
            location.m_skinDir = ownSkins;
        else if (!shared.isEmpty())
            location.m_skinDir = shared;
    }
    return location;
}

QString CProgramLocation::InstalledDataDir(const QString& exeDir)
{
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral(SONVIRA_INSTALLED_DATA_DIR)));
}

bool CProgramLocation::CanWrite(const QString& dir)
{
    // The permission bits do not tell for root, nor on a read-only mount: try.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".sonvira-XXXXXX")));
    return probe.open();
}
