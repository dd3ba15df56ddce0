#pragma once

#include <QString>
#include <QStringList>

// Where the player keeps its files. A portable copy keeps its settings, playlist and skins next
// to its executable, as the player always has. An installed copy keeps settings and playlist in
// $XDG_CONFIG_HOME/sonvira (~/.config/sonvira by default) and reads the skins of the installed
// data folder. A copy is installed when it sits in an installed tree (the data folder at its
// place relative to the executable), so that a copy installed into a folder of the user's own
// (~/.local) does not fill its bin folder.
//
// A portable copy whose folder cannot be written (a read-only medium, a folder of another user)
// still reads its own files and skins, and saves to the configuration folder instead. Once a
// file was saved there, that copy is the one read: the rule is per file (ReadPath).
class CProgramLocation
{
public:
    enum class Storage {
        Beside,    // a portable copy: its files beside the executable
        Installed, // an installed copy: its files in the configuration folder
        Fallback,  // a portable copy on a folder it cannot write: saved to the configuration
                   // folder, read from beside it until a copy was saved there
        Nowhere,   // not even the configuration folder can be written: nothing is saved
    };

    // For the running executable.
    static CProgramLocation Detect();
    // For an executable in exeDir. Creates the configuration folder when it is needed.
    static CProgramLocation ForExecutableDir(const QString& exeDir);

    Storage GetStorage() const { return m_storage; }
    // Installed, or a copy whose own folder cannot be written.
    bool IsInstalled() const { return m_storage != Storage::Beside; }
    // Where lanxiu.ini and Default.xpl are saved.
    QString DataDir() const { return m_dataDir; }
    // Where they are read from while DataDir holds no copy of its own: the executable's folder
    // of a portable copy, DataDir itself otherwise.
    QString OriginDir() const { return m_originDir; }
    // Holds the ".she" skin files.
    QString SkinDir() const { return m_skinDir; }
    // Where the decoder plug-in is looked for, in this order.
    QStringList PluginDirs() const { return m_pluginDirs; }

    // The file fileName is read from: dataDir's when there is one, else originDir's (dataDir's
    // when originDir is empty).
    static QString ReadPath(const QString& dataDir, const QString& originDir,
                            const QString& fileName);
    // The data folder of an installed tree whose executable is in exeDir.
    static QString InstalledDataDir(const QString& exeDir);
    // A file can be created in dir (not only the permission bits say so).
    static bool CanWrite(const QString& dir);

private:
    Storage m_storage = Storage::Beside;
    QString m_dataDir;
    QString m_originDir;
    QString m_skinDir;
    QStringList m_pluginDirs;
};
