#pragma once

#include "base/CSafeSave.h"
#include "settings/CLyricsSettings.h"

#include <QString>

// The section "lyrics" of lanxiu.ini: "Show", "X", "Y", "Size" and "Locked". Everything else in
// the file, the section "configuration" first of all, is left as it is.
class CLyricsSettingsFile
{
public:
    CLyricsSettingsFile() = delete;

    // Missing or unreadable values give the defaults; the size comes back within its range.
    static CLyricsSettings Load(const QString& filePath);
    // The old file stays untouched when the new one cannot be written (Refused as well when it
    // cannot be read).
    static CSafeSave::Result Save(const QString& filePath, const CLyricsSettings& settings);
};
