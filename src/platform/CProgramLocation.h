#pragma once

#include <QString>
#include <QStringList>

// Where the player keeps its files. A portable copy keeps its settings, playlist and skins next
// to its executable, as the player always has. An installed copy keeps settings and playlist in
// $XDG_CONFIG_HOME/sonvira (~/.config/sonvira by default) and reads the skins of the installed
// data folder. A copy is installed when its folder cannot be written, or when it sits in an
// installed tree (the data folder at its place relative to the executable), so that a copy
// installed into a folder of the user's own (~/.local) does not fill its bin folder.
class CProgramLocation
{
public:
    // For the running executable.
    static CProgramLocation Detect();
    // For an executable in exeDir. Creates the configuration folder of an installed copy.
    static CProgramLocation ForExecutableDir(const QString& exeDir);

    bool IsInstalled() const { return m_installed; }
    // Holds lanxiu.ini and Default.xpl.
    QString DataDir() const { return m_dataDir; }
    // Holds the ".she" skin files.
    QString SkinDir() const { return m_skinDir; }
    // Where the decoder plug-in is looked for, in this order.
    QStringList PluginDirs() const { return m_pluginDirs; }

    // The data folder of an installed tree whose executable is in exeDir.
    static QString InstalledDataDir(const QString& exeDir);
    // A file can be created in dir (not only the permission bits say so).
    static bool CanWrite(const QString& dir);

private:
    bool m_installed = false;
    QString m_dataDir;
    QString m_skinDir;
    QStringList m_pluginDirs;
};
