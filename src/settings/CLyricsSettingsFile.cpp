/*
 * Converts the lyrics window's state to and from text values in one section of the shared ini
 * file. Load starts from an empty ini and turns whatever it finds into usable numbers, so its
 * caller gets no error. Save reads the current file first, changes its own keys and writes the
 * whole back.
 */
#include "settings/CLyricsSettingsFile.h"

#include "settings/CIniFile.h"

#include <QByteArray>

#include <algorithm>

namespace
{
constexpr const char* kSection = "lyrics";

// The whole value as a decimal number; fallback for anything else.
int ReadNumber(const CSimpleIniA& ini, const char* key, int fallback, bool* found = nullptr)
{
    bool ok = false;
    // The whole value must convert: " 40 " gives 40, while "40px" or a missing key gives the
    // fallback.
    const int value = QByteArray(ini.GetValue(kSection, key, "")).trimmed().toInt(&ok);
    if (found != nullptr)
        *found = ok;
    return ok ? value : fallback;
}

int ReadFlag(const CSimpleIniA& ini, const char* key)
{
    return QByteArray(ini.GetValue(kSection, key, "")) == "1" ? 1 : 0;
}

void WriteNumber(CSimpleIniA& ini, const char* key, int value)
{
    ini.SetValue(kSection, key, QByteArray::number(value).constData());
}
} // namespace

CLyricsSettings CLyricsSettingsFile::Load(const QString& filePath)
{
    CSimpleIniA ini;
    CIniFile::Read(filePath, ini);
    CLyricsSettings settings;
    settings.bShow = ReadFlag(ini, "Show");
    bool hasX = false;
    bool hasY = false;
    settings.nX = ReadNumber(ini, "X", 0, &hasX);
    settings.nY = ReadNumber(ini, "Y", 0, &hasY);
    // A position needs both coordinates: X=200 without a valid Y counts as unplaced, and X goes
    // back to 0.
    settings.bPlaced = hasX && hasY ? 1 : 0;
    if (settings.bPlaced == 0)
        settings.nX = settings.nY = 0;
    settings.nSize = std::clamp(ReadNumber(ini, "Size", CLyricsSettings::kDefaultSize),
                                CLyricsSettings::kSmallestSize, CLyricsSettings::kLargestSize);
    settings.bLocked = ReadFlag(ini, "Locked");
    return settings;
}

CSafeSave::Result CLyricsSettingsFile::Save(const QString& filePath,
                                            const CLyricsSettings& settings)
{
    CSimpleIniA ini;
    if (!CIniFile::Read(filePath, ini))
        return {CSafeSave::Status::Refused};
    WriteNumber(ini, "Show", settings.bShow != 0 ? 1 : 0);
    if (settings.bPlaced != 0) {
        WriteNumber(ini, "X", settings.nX);
        WriteNumber(ini, "Y", settings.nY);
    } else {
        // Old coordinates left in the file would make the next Load report the window as placed.
        ini.Delete(kSection, "X");
        ini.Delete(kSection, "Y");
    }
    WriteNumber(ini, "Size", settings.nSize);
    WriteNumber(ini, "Locked", settings.bLocked != 0 ? 1 : 0);
    return CIniFile::Write(filePath, ini);
}
