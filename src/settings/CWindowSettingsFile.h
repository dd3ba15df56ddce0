#pragma once

#include "base/CSafeSave.h"
#include "settings/CWindowSettings.h"

#include <QString>

// The section "window" of lanxiu.ini: "Skin", "X", "Y" and "Position". Everything else in the
// file, the section "configuration" first of all, is left as it is.
class CWindowSettingsFile
{
public:
    CWindowSettingsFile() = delete;

    // Missing or unreadable values give the defaults; a skin name that is not a plain file name
    // is none.
    static CWindowSettings Load(const QString& filePath);
    // The old file stays untouched when the new one cannot be written (Refused as well when it
    // cannot be read).
    static CSafeSave::Result Save(const QString& filePath, const CWindowSettings& settings);
};
