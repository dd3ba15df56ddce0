/*
 * Carries the window's state between CWindowSettings and its section of the ini file. Load judges
 * the values apart from one another, so a bad one costs only itself, except that X and Y count as
 * a pair. Save reads the file again, changes its own keys in that copy and writes the whole back.
 */
#include "settings/CWindowSettingsFile.h"

#include "settings/CIniFile.h"

#include <QByteArray>

namespace
{
constexpr const char* kSection = "window";

QByteArray Value(const CSimpleIniA& ini, const char* key)
{
    return QByteArray(ini.GetValue(kSection, key, "")).trimmed();
}

void WriteValue(CSimpleIniA& ini, const char* key, const QByteArray& value)
{
    ini.SetValue(kSection, key, value.constData());
}
} // namespace

CWindowSettings CWindowSettingsFile::Load(const QString& filePath)
{
    CSimpleIniA ini;
    CIniFile::Read(filePath, ini);
    CWindowSettings settings;
    // Only a file of the skin folder: a path would reach outside it.
    const QString skin = QString::fromUtf8(Value(ini, "Skin"));
    // An empty name passes too and leaves the default.
    if (!skin.contains(QLatin1Char('/')) && skin != QStringLiteral("..") &&
        skin != QStringLiteral("."))
        settings.skin = skin;
    bool hasX = false;
    bool hasY = false;
    const int x = Value(ini, "X").toInt(&hasX);
    const int y = Value(ini, "Y").toInt(&hasY);
    // One coordinate alone is no place: X=40 without Y leaves bPlaced, nX and nY at 0.
    if (hasX && hasY) {
        settings.bPlaced = 1;
        settings.nX = x;
        settings.nY = y;
    }
    bool hasPosition = false;
    // Text such as "-5" or a number beyond 32 bits fails to parse, and the song starts at 0.
    const quint32 position = Value(ini, "Position").toUInt(&hasPosition);
    settings.nPosition = hasPosition ? position : 0;
    return settings;
}

CSafeSave::Result CWindowSettingsFile::Save(const QString& filePath,
                                            const CWindowSettings& settings)
{
    CSimpleIniA ini;
    // Going on without the old content would write a file that lacks the other sections.
    if (!CIniFile::Read(filePath, ini))
        return {CSafeSave::Status::Refused};
    if (settings.skin.isEmpty())
        ini.Delete(kSection, "Skin");
    else
        WriteValue(ini, "Skin", settings.skin.toUtf8());
    if (settings.bPlaced != 0) {
        WriteValue(ini, "X", QByteArray::number(settings.nX));
        WriteValue(ini, "Y", QByteArray::number(settings.nY));
    } else {
        // Coordinates left over would make the next Load set bPlaced again.
        ini.Delete(kSection, "X");
        ini.Delete(kSection, "Y");
    }
    WriteValue(ini, "Position", QByteArray::number(settings.nPosition));
    return CIniFile::Write(filePath, ini);
}
