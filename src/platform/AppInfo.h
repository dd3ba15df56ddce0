#pragma once

#include <QString>

namespace AppInfo
{
// The player's name as the user sees it: window title, About box, tray, session entry.
QString ProductName();
// The executable's file name without its extension ("sonvira"): the caption of every message
// box opened without one.
QString ApplicationName();
// The executable's absolute path.
QString ExecutablePath();
} // namespace AppInfo
