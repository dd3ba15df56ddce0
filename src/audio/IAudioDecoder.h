#pragma once

#include "audio/AudioFormat.h"

#include <atomic>
#include <cstdint>
#include <functional>

// One opened audio file yielding interleaved float samples. Used by the playback thread only, so
// implementations need no locking. Shared with the decoder plug-in, so it stays free of Qt.
class IAudioDecoder
{
public:
    virtual ~IAudioDecoder() = default;

    virtual AudioFormat Format() const = 0;
    // Frames the file announces; a damaged file may hold fewer or more, which the engine learns
    // when it reaches the end.
    virtual std::int64_t LengthFrames() const = 0;
    // Fills up to `frames` frames; 0 means there is nothing more to play.
    virtual std::int64_t Read(float* out, std::int64_t frames) = 0;
    // Moves so that the next Read starts at `frame`; returns the frame it really starts at, or -1
    // when the file cannot go there.
    virtual std::int64_t Seek(std::int64_t frame) = 0;

    // A pass over the whole file that finds its exact length in frames, for a file whose
    // announced length is only an estimate (an MP3 without a trustworthy header). It owns what
    // it reads, so it may run on another thread beside Read and Seek and outlive the decoder;
    // it returns -1 when it cannot tell or once `cancel` turns true.
    using LengthScan = std::function<std::int64_t(const std::atomic<bool>& cancel)>;
    // Empty when LengthFrames() is already exact.
    virtual LengthScan ExactLengthScan() const { return {}; }
};
