#pragma once

#include <QString>

#include <optional>

// A skin file: a Qt style sheet in UTF-8 that gives every window of the program its look.
class CSkinSheet
{
public:
    // The sheet's text, or nothing when the file cannot be read or plainly is no style sheet
    // (not UTF-8 text, a NUL byte, unbalanced braces or quotes) - a binary skin of another
    // program, for instance. Its url()s that name no regular file are emptied (see SafeUrls).
    static std::optional<QString> Load(const QString& path);

    // Loads the file and makes it the look of the whole application, replacing the earlier
    // skin. A file that does not load leaves the look as it is. True when applied.
    static bool Apply(const QString& path);

    // The cheap structural check behind Load.
    static bool LooksLikeStyleSheet(const QString& text);

    // text with every url() that names a FIFO, a device or a folder (or a link to one) made
    // url(""): Qt opens an image with a blocking open and reads it to its end, so such a name
    // would hang or flood the window the skin is applied to. Resources (":/", "qrc:") and
    // names of nothing stay as they are; Qt finds nothing there.
    static QString SafeUrls(const QString& text);
};
