/*
 * Works out from the executable's folder where data, skins and plug-ins are. ForExecutableDir
 * probes the disk: an installed skin folder, or an own folder that cannot be written, moves saving
 * to the configuration folder. ReadPath then chooses for a single file between the saved copy and
 * the original.
 */
#include "platform/CProgramLocation.h"

#include "base/RegularFile.h"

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
    // Filled in before the early return below, so a portable copy gets its plug-in folders too.
    location.m_pluginDirs = {
        exeDir, QDir::cleanPath(exe.filePath(QStringLiteral(SONVIRA_INSTALLED_PLUGIN_DIR)))};
    // With the default data path, an executable in /usr/bin is installed if
    // /usr/share/sonvira/Skin is a folder. This is tested first, so a writable bin folder does not
    // make the copy portable.
    const bool installed = IsDir(installedSkins);
    if (!installed && CanWrite(exeDir)) {
        location.m_dataDir = location.m_originDir = exeDir;
        location.m_skinDir = ownSkins;
        return location;
    }

    location.m_dataDir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(kAppFolder);
    // For an installed copy both folders are the same, so ReadPath has nothing else to fall back
    // to.
    location.m_originDir = installed ? location.m_dataDir : exeDir;
    // Must come before the probe, which cannot create its file in a missing folder; a failure here
    // therefore shows up there as Nowhere.
    QDir().mkpath(location.m_dataDir);
    if (!CanWrite(location.m_dataDir))
        location.m_storage = Storage::Nowhere;
    else
        location.m_storage = installed ? Storage::Installed : Storage::Fallback;

    // The installed tree's own skins; else a read-only copy's own; else any data folder of
    // the desktop's that has them.
    location.m_skinDir = installedSkins;
    // If none of the three places has skins, m_skinDir keeps the installed path although no folder
    // is there.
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

QString CProgramLocation::ReadPath(const QString& dataDir, const QString& originDir,
                                   const QString& fileName)
{
    const QString saved = QDir(dataDir).filePath(fileName);
    // Whatever stands at the saved path wins unless its kind is Missing; a saved file is not
    // passed over for the older original because of some other trouble with it.
    if (originDir.isEmpty() || RegularFile::KindOf(saved) != RegularFile::Kind::Missing)
        return saved;
    return QDir(originDir).filePath(fileName);
}

QString CProgramLocation::InstalledDataDir(const QString& exeDir)
{
    return QDir::cleanPath(QDir(exeDir).filePath(QStringLiteral(SONVIRA_INSTALLED_DATA_DIR)));
}

bool CProgramLocation::CanWrite(const QString& dir)
{
    // The permission bits do not tell for root, nor on a read-only mount: try.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".sonvira-XXXXXX")));
    // The X's become a unique name, so two starts can probe at once, and the file is removed when
    // probe goes out of scope.
    return probe.open();
}
