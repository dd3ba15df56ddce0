#pragma once

#include <QString>

namespace AppInfo
{
// The executable's file name without its extension ("sonvira"): the caption of every message
// box opened without one.
QString ApplicationName();
// The folder that holds the executable; settings, playlist and skins live there.
QString ProgramDir();
// The executable's absolute path.
QString ExecutablePath();
} // namespace AppInfo
