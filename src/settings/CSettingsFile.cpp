#include "settings/CSettingsFile.h"

#include "base/FileName.h"
#include "settings/CIniFile.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr const char* kSection = "configuration";

// The value of key, or fallback when the key is missing, cut to maxChars bytes.
QByteArray ReadValue(const CSimpleIniA& ini, const char* key, const char* fallback, int maxChars)
{
    return QByteArray(ini.GetValue(kSection, key, fallback)).left(maxChars);
}

int ReadNumber(const CSimpleIniA& ini, const char* key, const char* fallback, int maxChars)
{
    return std::atoi(ReadValue(ini, key, fallback, maxChars).constData());
}

bool ReadFlag(const CSimpleIniA& ini, const char* key)
{
    return ReadValue(ini, key, "", 5) == "1";
}

void WriteValue(CSimpleIniA& ini, const char* key, const QByteArray& value)
{
    ini.SetValue(kSection, key, value.constData());
}

void WriteNumber(CSimpleIniA& ini, const char* key, int value)
{
    WriteValue(ini, key, QByteArray::number(value));
}

void WriteFlag(CSimpleIniA& ini, const char* key, bool value)
{
    WriteValue(ini, key, value ? "1" : "0");
}

} // namespace

CSettings CSettingsFile::Load(const QString& filePath)
{
    CSimpleIniA ini;
    CIniFile::Read(filePath, ini);

    CSettings settings;
    settings.nPlayMode = ReadNumber(ini, "Mod", "0", 1);
    settings.nVolume = std::clamp(ReadNumber(ini, "Volume", "300", 5), 0, 1000);
    settings.strLastSong = FileName::Decode(ReadValue(ini, "LastSong", "", 259));
    settings.bAutoRun = ReadFlag(ini, "AutoRun");
    settings.bLastSongFunctional = ReadFlag(ini, "LastSongFunctional");
    settings.bAnimated = ReadFlag(ini, "Animated");
    settings.nDelays = quint32(ReadNumber(ini, "Delays", "0", 5));
    settings.bTagTitles = ReadFlag(ini, "TagTitles");
    return settings;
}

CSafeSave::Result CSettingsFile::Save(const QString& filePath, const CSettings& settings)
{
    // The new file is built from the old one so that everything else in it survives; one that
    // exists but cannot be read is left alone rather than replaced by our keys alone.
    CSimpleIniA ini;
    if (!CIniFile::Read(filePath, ini))
        return {CSafeSave::Status::Refused};

    // A line break in a path would end the value early and turn the rest into keys of its own;
    // such a song is not remembered.
    QByteArray lastSong = FileName::Encode(settings.strLastSong);
    if (lastSong.contains('\n') || lastSong.contains('\r') || lastSong.contains('\0'))
        lastSong.clear();

    WriteNumber(ini, "Mod", settings.nPlayMode);
    WriteNumber(ini, "Volume", settings.nVolume);
    WriteValue(ini, "LastSong", lastSong);
    WriteFlag(ini, "LastSongFunctional", settings.bLastSongFunctional);
    WriteFlag(ini, "AutoRun", settings.bAutoRun);
    WriteFlag(ini, "Animated", settings.bAnimated);
    WriteNumber(ini, "Delays", qint32(settings.SwingDelays()));
    // Newer than the others, so it goes after them.
    WriteFlag(ini, "TagTitles", settings.bTagTitles);

    return CIniFile::Write(filePath, ini);
}
