/*
 * Turns a song's tagged decibel gain into a linear sample factor, limited by the peak belonging to
 * that same gain.
 */
#include "audio/CReplayGain.h"

#include <cmath>

double CReplayGain::Factor(const ReplayGainTags& tags, ReplayGainMode mode, double preampDb)
{
    if (mode == ReplayGainMode::Off)
        return 1.0;
    const bool album = mode == ReplayGainMode::Album;
    const std::optional<double>& first = album ? tags.albumGainDb : tags.trackGainDb;
    const std::optional<double>& second = album ? tags.trackGainDb : tags.albumGainDb;
    if (!first && !second)
        return std::pow(10.0, preampDb / 20.0);
    const bool useFirst = first.has_value();
    const double factor = std::pow(10.0, (useFirst ? *first : *second) / 20.0);
    // The peak follows the gain used: in album mode without album gain, false == true picks the
    // track peak.
    const std::optional<double>& peak = (useFirst == album) ? tags.albumPeak : tags.trackPeak;
    // +6 dB is about 2.0; with peak 0.8 that exceeds full scale, so 1.25 is returned.
    if (peak && *peak > 0.0 && factor * *peak > 1.0)
        return 1.0 / *peak;
    return factor;
}
