/*
 * Reads equalizer presets from raw bytes: after checking the header, Parse steps through
 * fixed-size entries and has GainOf turn each slider byte into decibels.
 */
#include "audio/CEqfFile.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace
{
constexpr QByteArrayView kMagic("Winamp EQ library file v1.1\x1a!--");
constexpr qsizetype kNameBytes = 257;
constexpr qsizetype kEntryBytes = kNameBytes + EqualizerSettings::kBandCount + 1;
} // namespace

float CEqfFile::GainOf(unsigned char value)
{
    // 0 is the slider's top, 63 its bottom; the middle lies between 31 and 32.
    const double db = (31.5 - std::min<int>(value, 63)) * EqualizerSettings::kMaxGainDb / 31.5;
    // 31 comes to about 0.19 dB and is rounded to 0.2, 32 likewise to -0.2, so no byte gives
    // exactly 0.
    return static_cast<float>(std::round(db * 10.0) / 10.0);
}

QList<EqualizerPreset> CEqfFile::Parse(QByteArrayView bytes)
{
    QList<EqualizerPreset> presets;
    if (!bytes.startsWith(kMagic))
        return presets;
    // An entry is 257 + 10 + 1 = 268 bytes; a shorter remainder at the end is ignored, which keeps
    // the reads below in bounds.
    for (qsizetype at = kMagic.size(); at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
        const QByteArrayView name = bytes.sliced(at, kNameBytes);
        const qsizetype end = name.indexOf('\0');
        EqualizerPreset preset;
        preset.name = QString::fromLatin1(end < 0 ? name : name.first(end)).trimmed();
        const QByteArrayView values = bytes.sliced(at + kNameBytes);
        for (int band = 0; band < EqualizerSettings::kBandCount; ++band)
            preset.gainsDb[band] = GainOf(static_cast<unsigned char>(values[band]));
        preset.preampDb = GainOf(static_cast<unsigned char>(values[EqualizerSettings::kBandCount]));
        presets.append(preset);
    }
    return presets;
}
