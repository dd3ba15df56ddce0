/*
 * Keeps the ReplayGain and equalizer settings as text in one ini section. Load begins with the
 * defaults and overwrites a field only when its text passes the checks, so one bad value does not
 * spoil the others. Save rounds the decibel values through DbText and writes them into the file as
 * just read.
 */
#include "settings/CSoundSettingsFile.h"

#include "settings/CIniFile.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kSection = "sound";

QByteArray Value(const CSimpleIniA& ini, const char* key)
{
    return QByteArray(ini.GetValue(kSection, key, "")).trimmed();
}

double ClampDb(double db)
{
    // NaN would pass through clamp unchanged, so Load tests isfinite before calling this.
    return std::clamp(db, -CSoundSettings::kMaxDb, CSoundSettings::kMaxDb);
}

// Decibels to a tenth, as the dialog sets them; "-0" never shows.
QByteArray DbText(double db)
{
    // 3.14 becomes 31.4, then 31, then 3.1. For -0.04 the rounding gives negative zero, which
    // equals 0.0 and is replaced by plain 0.
    const double tenths = std::round(db * 10.0) / 10.0;
    return QByteArray::number(tenths == 0.0 ? 0.0 : tenths, 'g', 6);
}
} // namespace

CSoundSettings CSoundSettingsFile::Load(const QString& filePath)
{
    CSimpleIniA ini;
    CIniFile::Read(filePath, ini);
    CSoundSettings settings;
    bool ok = false;
    const int mode = Value(ini, "ReplayGain").toInt(&ok);
    // An unknown mode is dropped, not clamped: 7 leaves the default 0, whereas a preamp of 20
    // becomes 12.
    if (ok && mode >= 0 && mode <= CSoundSettings::kLastMode)
        settings.nReplayGain = mode;
    const double preamp = Value(ini, "Preamp").toDouble(&ok);
    if (ok && std::isfinite(preamp))
        settings.dPreamp = ClampDb(preamp);
    settings.bEqualizer = Value(ini, "Equalizer") == "1" ? 1 : 0;
    // All eleven numbers or none: a line cut short is not half a setting.
    const QList<QByteArray> bands = Value(ini, "EqBands").split(',');
    if (bands.size() == CSoundSettings::kBandCount + 1) {
        // Values are collected here first, so a bad number late in the list leaves settings
        // untouched. Entry 0 is the preamp, which shifts band 0 to entry 1.
        std::array<double, CSoundSettings::kBandCount + 1> values{};
        bool all = true;
        for (int i = 0; i < bands.size() && all; ++i) {
            values[i] = bands[i].trimmed().toDouble(&ok);
            all = ok && std::isfinite(values[i]);
        }
        if (all) {
            settings.dEqPreamp = ClampDb(values[0]);
            for (int band = 0; band < CSoundSettings::kBandCount; ++band)
                settings.arrEqBands[band] = ClampDb(values[band + 1]);
        }
    }
    settings.strEqPreset = QString::fromUtf8(Value(ini, "EqPreset"));
    return settings;
}

CSafeSave::Result CSoundSettingsFile::Save(const QString& filePath, const CSoundSettings& settings)
{
    CSimpleIniA ini;
    if (!CIniFile::Read(filePath, ini))
        return {CSafeSave::Status::Refused};
    ini.SetValue(kSection, "ReplayGain", QByteArray::number(settings.nReplayGain).constData());
    ini.SetValue(kSection, "Preamp", DbText(settings.dPreamp).constData());
    ini.SetValue(kSection, "Equalizer", settings.bEqualizer != 0 ? "1" : "0");
    QByteArray bands = DbText(settings.dEqPreamp);
    for (const double gain : settings.arrEqBands)
        bands += ',' + DbText(gain);
    ini.SetValue(kSection, "EqBands", bands.constData());
    ini.SetValue(kSection, "EqPreset", settings.strEqPreset.toUtf8().constData());
    return CIniFile::Write(filePath, ini);
}
