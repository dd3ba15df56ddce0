#include "audio/CEqualizer.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace
{
// One octave between the band centres: the bandwidth of a classic graphic equalizer's band.
constexpr double kQ = std::numbers::sqrt2;
// How far a single filter may go to meet the asked gain against its neighbours' slopes.
constexpr double kMaxFilterGainDb = 2.0 * EqualizerSettings::kMaxGainDb;
// Rounds of solving for the filter gains; the error shrinks by a factor of several each round.
constexpr int kSolveRounds = 24;

double DbToLinear(double db)
{
    return std::pow(10.0, db / 20.0);
}
} // namespace

CEqualizer::CEqualizer(int sampleRate, int channels)
    : m_sampleRate(sampleRate), m_channels(std::max(1, channels))
{
    // A band is kept while its centre lies below 45 % of the rate, where the filter still has
    // room for its upper slope.
    while (m_bandCount < EqualizerSettings::kBandCount &&
           EqualizerSettings::kCentresHz[m_bandCount] < 0.45 * m_sampleRate)
        ++m_bandCount;
    m_state.assign(static_cast<size_t>(m_bandCount * m_channels * 2), 0.0);
}

CEqualizer::Biquad CEqualizer::Peaking(double hz, double gainDb) const
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * std::numbers::pi * hz / m_sampleRate;
    const double alpha = std::sin(w0) / (2.0 * kQ);
    const double cosW0 = std::cos(w0);
    const double a0 = 1.0 + alpha / a;
    Biquad filter;
    filter.b0 = (1.0 + alpha * a) / a0;
    filter.b1 = -2.0 * cosW0 / a0;
    filter.b2 = (1.0 - alpha * a) / a0;
    filter.a1 = filter.b1;
    filter.a2 = (1.0 - alpha / a) / a0;
    return filter;
}

double CEqualizer::CascadeDb(const std::array<double, EqualizerSettings::kBandCount>& gains,
                             double hz) const
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * hz / m_sampleRate);
    const std::complex<double> z2 = z1 * z1;
    double db = 0.0;
    for (int band = 0; band < m_bandCount; ++band) {
        const Biquad f = Peaking(EqualizerSettings::kCentresHz[band], gains[band]);
        const double magnitude =
            std::abs(f.b0 + f.b1 * z1 + f.b2 * z2) / std::abs(1.0 + f.a1 * z1 + f.a2 * z2);
        db += 20.0 * std::log10(magnitude);
    }
    return db;
}

void CEqualizer::Configure(const EqualizerSettings& settings)
{
    m_active = settings.enabled;
    m_preamp = DbToLinear(std::clamp<double>(settings.preampDb, -EqualizerSettings::kMaxGainDb,
                                             EqualizerSettings::kMaxGainDb));
    std::array<double, EqualizerSettings::kBandCount> wanted{};
    for (int band = 0; band < m_bandCount; ++band)
        wanted[band] = std::clamp<double>(settings.gainsDb[band], -EqualizerSettings::kMaxGainDb,
                                          EqualizerSettings::kMaxGainDb);
    // Each round moves every filter's gain by what the cascade still misses at its centre.
    std::array<double, EqualizerSettings::kBandCount> gains = wanted;
    for (int round = 0; round < kSolveRounds; ++round) {
        std::array<double, EqualizerSettings::kBandCount> missed{};
        for (int band = 0; band < m_bandCount; ++band)
            missed[band] = wanted[band] - CascadeDb(gains, EqualizerSettings::kCentresHz[band]);
        for (int band = 0; band < m_bandCount; ++band)
            gains[band] =
                std::clamp(gains[band] + missed[band], -kMaxFilterGainDb, kMaxFilterGainDb);
    }
    for (int band = 0; band < m_bandCount; ++band)
        m_filters[band] = Peaking(EqualizerSettings::kCentresHz[band], gains[band]);
}

void CEqualizer::Process(float* samples, qint64 frames)
{
    for (qint64 frame = 0; frame < frames; ++frame) {
        float* sample = samples + frame * m_channels;
        double* state = m_state.data();
        for (int channel = 0; channel < m_channels; ++channel) {
            double x = sample[channel] * m_preamp;
            for (int band = 0; band < m_bandCount; ++band, state += 2) {
                const Biquad& f = m_filters[band];
                const double y = f.b0 * x + state[0];
                state[0] = f.b1 * x - f.a1 * y + state[1];
                state[1] = f.b2 * x - f.a2 * y;
                x = y;
            }
            sample[channel] = static_cast<float>(x);
        }
    }
}
