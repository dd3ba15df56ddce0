/*
 * Holds the built-in equalizer presets, finds one by its name and copies its values into a
 * settings object.
 */
#include "audio/CEqualizerPresets.h"

// Bands from 31 Hz to 16 kHz. Where a preset lifts bands, its preamp takes most of the lift back,
// so that loud songs do not clip.
const QList<EqualizerPreset>& CEqualizerPresets::All()
{
    // Built on the first call and never changed, so references and pointers into it hold until the
    // program's static objects are destroyed. Each row gives the name, the preamp and the band
    // gains; the row with the strongest bass lifts its lowest band by 7 dB against a preamp of
    // -5.5, leaving 1.5 dB.
    static const QList<EqualizerPreset> presets = {
        {QStringLiteral("平坦"), 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {QStringLiteral("流行"), -3.0f, {-1, 2, 3.5f, 4, 2.5f, 0, -1, -1.5f, -1, -1}},
        {QStringLiteral("摇滚"), -4.0f, {5, 3.5f, -2.5f, -4, -1.5f, 1.5f, 3.5f, 5, 5.5f, 5.5f}},
        {QStringLiteral("古典"), 0.0f, {0, 0, 0, 0, 0, 0, -3, -3.5f, -3.5f, -4.5f}},
        {QStringLiteral("爵士"), -2.5f, {3, 2, 1, 2, -1.5f, -1.5f, 0, 1.5f, 2.5f, 3}},
        {QStringLiteral("舞曲"), -4.5f, {6, 5, 2, 0, 0, -2.5f, -3.5f, -3.5f, 0, 0}},
        {QStringLiteral("人声"), -3.0f, {-2, -3, -2.5f, 1, 3.5f, 4, 3, 1.5f, 0, -2}},
        {QStringLiteral("重低音"), -5.5f, {7, 6, 4.5f, 2.5f, 1, 0, 0, 0, 0, 0}},
        {QStringLiteral("高音"), -4.5f, {0, 0, 0, 0, 0, 1.5f, 3, 4.5f, 6, 6.5f}},
        {QStringLiteral("现场"), -2.0f, {-3, 0, 2, 2.5f, 2.5f, 2.5f, 2, 1, 1, 1}},
    };
    return presets;
}

// The match is exact, including case; an unknown name gives null.
const EqualizerPreset* CEqualizerPresets::Find(const QString& name)
{
    for (const EqualizerPreset& preset : All()) {
        if (preset.name == name)
            return &preset;
    }
    return nullptr;
}

// Leaves the enabled flag as it was, so applying a preset does not switch the equalizer on.
void CEqualizerPresets::Apply(const EqualizerPreset& preset, EqualizerSettings* settings)
{
    settings->preampDb = preset.preampDb;
    settings->gainsDb = preset.gainsDb;
}
