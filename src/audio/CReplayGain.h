#pragma once

#include <optional>

// The ReplayGain values a song's tags (or its cue sheet) give: gains in dB, peaks as linear
// sample values (1.0 = full scale). A plain value that the player core reads and hands on.
struct ReplayGainTags
{
    std::optional<double> trackGainDb;
    std::optional<double> trackPeak;
    std::optional<double> albumGainDb;
    std::optional<double> albumPeak;

    bool operator==(const ReplayGainTags&) const = default;
};

// Which of the gains plays; Auto is album gain while the neighbouring songs are of one album.
// The numbers are those of the settings file.
enum class ReplayGainMode {
    Off = 0,
    Track = 1,
    Album = 2,
    Auto = 3,
};

// The factor a song's samples are multiplied by for its ReplayGain.
class CReplayGain
{
public:
    CReplayGain() = delete;

    // `mode` is Off, Track or Album (Auto resolved by the caller). Either gain stands in for the
    // other where one is missing; a song with neither gets the preamp. The peak, where known,
    // keeps the result from clipping.
    static double Factor(const ReplayGainTags& tags, ReplayGainMode mode, double preampDb);
};
