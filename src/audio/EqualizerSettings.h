#pragma once

#include <array>

// What the user set on the ten-band equalizer: whether it plays, its preamp and the gain of each
// band, in dB. A plain value, handed from the settings to the playback thread.
struct EqualizerSettings
{
    static constexpr int kBandCount = 10;
    static constexpr float kMaxGainDb = 12.0f;
    // The classic graphic equalizer's band centres, in Hz.
    static constexpr std::array<float, kBandCount> kCentresHz = {
        31.0f, 62.0f, 125.0f, 250.0f, 500.0f, 1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f};

    bool enabled = false;
    float preampDb = 0.0f;
    std::array<float, kBandCount> gainsDb{};

    bool operator==(const EqualizerSettings&) const = default;
};
