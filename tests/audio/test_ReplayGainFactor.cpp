// The factor a song's ReplayGain gives in each mode: fallbacks between the gains, the preamp
// for songs without tags, and the peak that keeps a lifted song from clipping.
#include "audio/CReplayGain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct FactorCase
{
    const char* what;
    ReplayGainTags tags;
    ReplayGainMode mode;
    double preampDb;
    double factor;
};

void PrintTo(const FactorCase& c, std::ostream* out)
{
    *out << c.what;
}

double Db(double db)
{
    return std::pow(10.0, db / 20.0);
}

const ReplayGainTags kBoth{-6.0, 0.5, -3.0, 0.9};
const FactorCase kCases[] = {
    {"off plays as it is", kBoth, ReplayGainMode::Off, 6.0, 1.0},
    {"track", kBoth, ReplayGainMode::Track, 0.0, Db(-6.0)},
    {"album", kBoth, ReplayGainMode::Album, 0.0, Db(-3.0)},
    {"the preamp is for untagged songs only", kBoth, ReplayGainMode::Track, 6.0, Db(-6.0)},
    {"untagged: the preamp", {}, ReplayGainMode::Track, -4.5, Db(-4.5)},
    {"untagged in album mode too", {}, ReplayGainMode::Album, 3.0, Db(3.0)},
    {"no album gain: the track's",
     {-6.0, 0.5, std::nullopt, std::nullopt},
     ReplayGainMode::Album,
     0.0,
     Db(-6.0)},
    {"no track gain: the album's",
     {std::nullopt, std::nullopt, -3.0, 0.9},
     ReplayGainMode::Track,
     0.0,
     Db(-3.0)},
    // +10 dB would take a peak of 0.5 to 1.58: held at 1 / 0.5.
    {"a lift stops at the track's peak",
     {10.0, 0.5, std::nullopt, std::nullopt},
     ReplayGainMode::Track,
     0.0,
     2.0},
    {"a lift stops at the album's peak", {0.0, 0.5, 6.0, 0.8}, ReplayGainMode::Album, 0.0, 1.25},
    // The peak that goes with the gain used: the track's peak does not hold the album's lift.
    {"the album's gain with its own peak",
     {0.0, 0.9, 3.0, 0.5},
     ReplayGainMode::Album,
     0.0,
     Db(3.0)},
    {"a peak that leaves room changes nothing",
     {3.0, 0.5, std::nullopt, std::nullopt},
     ReplayGainMode::Track,
     0.0,
     Db(3.0)},
    {"no peak: no limit",
     {10.0, std::nullopt, std::nullopt, std::nullopt},
     ReplayGainMode::Track,
     0.0,
     Db(10.0)},
};

class ReplayGainFactor : public ::testing::TestWithParam<FactorCase>
{
};

TEST_P(ReplayGainFactor, IsWhatTheModeAndTagsSay)
{
    const FactorCase& c = GetParam();
    EXPECT_NEAR(CReplayGain::Factor(c.tags, c.mode, c.preampDb), c.factor, 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayGainFactor, ::testing::ValuesIn(kCases));
} // namespace
