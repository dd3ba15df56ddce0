#include "settings/CSettingsFile.h"

#include "base/FileName.h"
#include "playlist/CTrackEntry.h"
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

// A line break in a path would end the value early and turn the rest into keys of its own.
bool IsStorable(const QByteArray& value)
{
    return !value.contains('\n') && !value.contains('\r') && !value.contains('\0');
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
    // A track of an album image: LastSong names the image, as an older reader would play it.
    const int track = ReadNumber(ini, "LastSongTrack", "-1", 10);
    const QString sheet = FileName::Decode(ReadValue(ini, "LastSongSheet", "", 259));
    if (track >= 0 && !sheet.isEmpty() && !settings.strLastSong.isEmpty())
        settings.strLastSong = CTrackEntry{settings.strLastSong, sheet, track}.ToEntry();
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

    // A track's entry holds NULs, which the file cannot: it is kept as its image in LastSong and
    // its sheet and number in keys of their own, which a plain path never writes. A song that
    // cannot be stored is not remembered.
    const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(settings.strLastSong);
    QByteArray lastSong = FileName::Encode(track ? track->image : settings.strLastSong);
    QByteArray sheet = track ? FileName::Encode(track->sheet) : QByteArray();
    if (!IsStorable(lastSong) || !IsStorable(sheet)) {
        lastSong.clear();
        sheet.clear();
    }

    WriteNumber(ini, "Mod", settings.nPlayMode);
    WriteNumber(ini, "Volume", settings.nVolume);
    WriteValue(ini, "LastSong", lastSong);
    WriteFlag(ini, "LastSongFunctional", settings.bLastSongFunctional);
    WriteFlag(ini, "AutoRun", settings.bAutoRun);
    WriteFlag(ini, "Animated", settings.bAnimated);
    WriteNumber(ini, "Delays", qint32(settings.SwingDelays()));
    // Newer than the others, so it goes after them.
    WriteFlag(ini, "TagTitles", settings.bTagTitles);
    if (!sheet.isEmpty()) {
        WriteValue(ini, "LastSongSheet", sheet);
        WriteNumber(ini, "LastSongTrack", track->number);
    } else {
        ini.Delete(kSection, "LastSongSheet");
        ini.Delete(kSection, "LastSongTrack");
    }

    return CIniFile::Write(filePath, ini);
}
