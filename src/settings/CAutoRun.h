#pragma once

#include "platform/AppInfo.h"

#include <QString>

// Start with the desktop session: an XDG autostart entry named after the player that runs
// the executable it was written by.
class CAutoRun
{
public:
    // The entry's name, also the key under which the player has always registered itself.
    static QString EntryName() { return AppInfo::ProductName(); }

    // executablePath: the running program; the entry names its real (symlink-free) path.
    explicit CAutoRun(const QString& executablePath);

    // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when the variable is unset, empty
    // or relative.
    static QString AutostartDir();
    QString EntryPath() const;
    QString Executable() const { return m_strExecutable; }

    // Writes (or rewrites) the entry; false when it could not be written.
    bool Write() const;
    // Deletes the entry; false when there was none or it could not be deleted.
    bool Remove() const;

    // The Exec= value that runs exactly this path: quoted when it holds a reserved character,
    // '%' doubled, then escaped as a desktop-entry string. A path with '%' is run through
    // "sh -c", as GLib-based desktops refuse an entry whose first argument holds one.
    static QString ExecValue(const QString& path);

private:
    QString m_strExecutable;
};
