#pragma once

// Sample rate and channel count of interleaved 32-bit float samples. Shared with the decoder
// plug-in, so it stays free of Qt.
struct AudioFormat
{
    int sampleRate = 0;
    int channels = 0;

    bool IsValid() const { return sampleRate > 0 && channels > 0; }
    bool operator==(const AudioFormat&) const = default;
};
