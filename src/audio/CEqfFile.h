#pragma once

#include "audio/CEqualizerPresets.h"

#include <QByteArrayView>
#include <QList>

// Winamp's equalizer preset files (.EQF, and the .q1 libraries of several): a text header, then
// per preset a 257-byte name and eleven bytes, the ten bands from the lowest and the preamp,
// each 0 (+12 dB) to 63 (-12 dB).
class CEqfFile
{
public:
    CEqfFile() = delete;

    // The presets the bytes hold; empty when they are no such file. Names are read as
    // Western text, which is what Winamp wrote.
    static QList<EqualizerPreset> Parse(QByteArrayView bytes);
    // One byte's gain in dB, to a tenth.
    static float GainOf(unsigned char value);
};
