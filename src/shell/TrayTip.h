#pragma once

#include <QString>

namespace TrayTip
{
// The longest tooltip the tray record holds, in UTF-8 bytes.
constexpr int kMaxBytes = 127;

// The text cut to at most kMaxBytes UTF-8 bytes, never inside a character.
QString Cut(const QString& text);
} // namespace TrayTip
