#pragma once

#include <QString>

#include <optional>

// A skin file: a Qt style sheet in UTF-8 that gives every window of the program its look.
class CSkinSheet
{
public:
    // The sheet's text, or nothing when the file cannot be read or plainly is no style sheet
    // (not UTF-8 text, a NUL byte, unbalanced braces or quotes) - a binary skin of another
    // program, for instance.
    static std::optional<QString> Load(const QString& path);

    // Loads the file and makes it the look of the whole application, replacing the earlier
    // skin. A file that does not load leaves the look as it is. True when applied.
    static bool Apply(const QString& path);

    // The cheap structural check behind Load.
    static bool LooksLikeStyleSheet(const QString& text);
};
