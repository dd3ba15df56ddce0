#pragma once

#include "lyrics/CLyrics.h"

#include <QString>
#include <QStringView>

#include <optional>

// Reads the text of a .lrc file: time tags [mm:ss.xx], [mm:ss.xxx] and [mm:ss], several before
// one line; [offset:±ms], [ti:], [ar:] and [al:]; word times <mm:ss.xx> inside a line. Lines
// may come in any order; a tag with no words is a pause. Lines that do not parse are skipped.
// Text with no time tag at all is taken as unsynced lyrics, line by line.
class CLrcParser
{
public:
    // Far beyond any song's lyrics: a file of more lines is no lyrics file.
    static constexpr qsizetype kMaxLines = 10000;
    // The lines given, a line sung n times counted n times (its text is shared, not copied):
    // at most kMaxLines of them, with at most kMaxTextChars characters of text in all.
    static constexpr qsizetype kMaxTextChars = 256 * 1024;

    CLrcParser() = delete;

    // Nothing for a text of more than kMaxLines lines. Lines that would go past the bounds on
    // what it gives are left out, and all lines after them: the first part of the file stays.
    static std::optional<CLyrics> Parse(QStringView text);
    // Milliseconds of a tag's inside "mm:ss", "mm:ss.x", "mm:ss.xx" or "mm:ss.xxx"; -1 when it
    // is not one.
    static qint64 ParseTime(QStringView tag);
};
