#pragma once

#include <QString>

#include <iterator>

// The skins the player offers, in the skin dialog's order: a row of the dialog is the index of
// its skin here, and the skin's sheet is read from its file in the skin folder.
namespace SkinTable
{
struct Skin
{
    const char* caption; // the item's first line
    const char* name;    // the item's second line
    int iconId;
    const char* file;
};

inline constexpr Skin kSkins[] = {
    {"", "酷炫黑色", 139, "longhorn.she"},
    {"  sdfs      ", "浅蓝风韵", 140, "pixos.she"},
    {"云安全防御", "蓝色经典", 141, "skinh.she"},
    {"U盘实时保护", "苹果之恋", 142, "itunes.she"},
    {"证书防火墙", "玄秘之棕", 143, "wish.she"},
    {"自我保护", "粉色涂鸦", 144, "skinhs.she"},
    {"文件实时防毒", "金属光泽", 145, "vista.she"},
    {"程序行为防护", "潮流动感", 146, "science.she"},
};

// The file of the skin at index; empty when there is none.
inline QString File(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kSkins)))
        return QString();
    return QString::fromLatin1(kSkins[index].file);
}
} // namespace SkinTable
