#pragma once

#include <QString>

#include <array>

// The sound settings, kept in lanxiu.ini's section "sound": ReplayGain's mode (0 off, 1 track,
// 2 album, 3 auto) and its preamp for songs without tags, and the equalizer.
struct CSoundSettings
{
    static constexpr int kBandCount = 10;
    static constexpr int kLastMode = 3;
    static constexpr double kMaxDb = 12.0;

    int nReplayGain = 0;
    double dPreamp = 0.0;
    int bEqualizer = 0;
    double dEqPreamp = 0.0;
    std::array<double, kBandCount> arrEqBands{};
    // The preset's name, empty when the bands are the user's own.
    QString strEqPreset;

    bool operator==(const CSoundSettings&) const = default;
};
