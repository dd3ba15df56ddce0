#pragma once

#include "audio/EqualizerSettings.h"

#include <QList>
#include <QString>

// A named setting of the equalizer's preamp and bands.
struct EqualizerPreset
{
    QString name;
    float preampDb = 0.0f;
    std::array<float, EqualizerSettings::kBandCount> gainsDb{};
};

// The presets the equalizer comes with, named in Chinese as its listeners know them.
class CEqualizerPresets
{
public:
    CEqualizerPresets() = delete;

    static const QList<EqualizerPreset>& All();
    // The preset of that name, or nullptr.
    static const EqualizerPreset* Find(const QString& name);
    // Sets the settings' preamp and bands to the preset's (whether it plays stays).
    static void Apply(const EqualizerPreset& preset, EqualizerSettings* settings);
};
