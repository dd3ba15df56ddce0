#pragma once

#include "base/CSafeSave.h"
#include "settings/CSoundSettings.h"

#include <QString>

// The section "sound" of lanxiu.ini: "ReplayGain", "Preamp", "Equalizer", "EqBands" (the
// equalizer's preamp, then its ten gains in dB, comma-separated) and "EqPreset". Everything else
// in the file, the section "configuration" first of all, is left as it is.
class CSoundSettingsFile
{
public:
    CSoundSettingsFile() = delete;

    // Missing or unreadable values give the defaults; numbers come back within their ranges.
    static CSoundSettings Load(const QString& filePath);
    // The old file stays untouched when the new one cannot be written.
    static CSafeSave::Result Save(const QString& filePath, const CSoundSettings& settings);
};
