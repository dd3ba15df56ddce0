#pragma once

#include "audio/AudioFormat.h"

#include <cstdint>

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
};
