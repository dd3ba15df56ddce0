#pragma once

#include "audio/EqualizerSettings.h"

#include <QtGlobal>

#include <array>
#include <vector>

// The ten-band equalizer of one stream: a cascade of peaking biquads on interleaved floats.
// The bands overlap, so each filter's own gain is solved for such that the whole cascade meets
// the asked gains at the band centres. Used by the playback thread alone.
class CEqualizer
{
public:
    CEqualizer(int sampleRate, int channels);

    // Takes new gains; the filters' memory is kept, so a change does not click.
    void Configure(const EqualizerSettings& settings);
    // False while the settings turn it off: then Process is not to be called at all.
    bool IsActive() const { return m_active; }
    void Process(float* samples, qint64 frames);

private:
    struct Biquad
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    // A peaking filter centred on `hz` with `gainDb` at its centre.
    Biquad Peaking(double hz, double gainDb) const;
    double CascadeDb(const std::array<double, EqualizerSettings::kBandCount>& gains,
                     double hz) const;

    const int m_sampleRate;
    const int m_channels;
    // Bands whose centre lies too close to the Nyquist frequency for this rate are left out.
    int m_bandCount = 0;
    bool m_active = false;
    double m_preamp = 1.0;
    std::array<Biquad, EqualizerSettings::kBandCount> m_filters{};
    // Two state values per band and channel (transposed direct form II).
    std::vector<double> m_state;
};
