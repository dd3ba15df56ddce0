#pragma once

#include "base/CSafeSave.h"
#include "settings/CSettings.h"

#include <QString>

// lanxiu.ini: the section "configuration" with the player's seven keys. Other sections and keys
// in the file are kept as they are. Widget-free; the player window maps its members to and from
// CSettings, loading once at start-up and saving once at exit.
class CSettingsFile
{
public:
    CSettingsFile() = delete;

    // A missing file or key gives that key's default; a value longer than its key allows is cut
    // before conversion. The volume comes back within the slider's range 0..1000.
    static CSettings Load(const QString& filePath);
    // Writes the keys (creating the file or section as needed), with "Delays" below the swing floor
    // written as the floor. The file is replaced only once the new one is complete; the old one
    // stays untouched when the new one cannot be written (Refused as well when it cannot be read).
    static CSafeSave::Result Save(const QString& filePath, const CSettings& settings);
};
