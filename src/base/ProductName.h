#pragma once

// The player's name in UTF-8, in a header of its own: the sound output tells it to the sound
// server and links nothing of the desktop layer; everything else asks AppInfo::ProductName().
inline constexpr char kProductName[] = "澜岫音乐伴侣";
