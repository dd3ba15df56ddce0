#pragma once

#include <QString>

class CProgramLocation;

// What the player tells the user at start-up about where its settings and playlist are kept,
// when that is not where they are looked for: a portable copy saving elsewhere the first time,
// a folder another player uses, or no folder that can be written at all. Empty when all is as
// usual.
class CFilesNotice
{
public:
    CFilesNotice() = delete;

    // busy: another running player holds the folder the files are saved in.
    static QString Text(const CProgramLocation& location, bool busy);
};
