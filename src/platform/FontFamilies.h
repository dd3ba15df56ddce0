#pragma once

#include <QString>
#include <QStringList>

// The font families the player asks for, with the CJK fonts a Linux desktop has in place of the
// Windows ones it names first.
namespace FontFamilies
{
inline QStringList CjkFallbacks()
{
    return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
}

// "宋体" under both its names, then the fallbacks: the dialogs' and lists' text.
inline QStringList Songti()
{
    return QStringList{QStringLiteral("SimSun"), QStringLiteral("宋体")} + CjkFallbacks();
}

// "微软雅黑" under both its names, then the fallbacks and any sans-serif: the desktop lyrics.
inline QStringList YaHei()
{
    return QStringList{QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑")} +
           CjkFallbacks() + QStringList{QStringLiteral("sans-serif")};
}
} // namespace FontFamilies
