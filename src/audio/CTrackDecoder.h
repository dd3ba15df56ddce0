#pragma once

#include "audio/IAudioDecoder.h"
#include "audio/TrackSpan.h"

#include <memory>

// One track of an album image, as a file of its own: frame 0 is the track's first sample and
// the data ends with its last, so the playback's position, length, seek and end all hold for
// the track. Seeks land where the image's decoder lands (the decoders land on the sample).
class CTrackDecoder : public IAudioDecoder
{
public:
    CTrackDecoder(std::unique_ptr<IAudioDecoder> image, TrackSpan span);

    AudioFormat Format() const override { return m_image->Format(); }
    std::int64_t LengthFrames() const override;
    std::int64_t Read(float* out, std::int64_t frames) override;
    std::int64_t Seek(std::int64_t frame) override;
    LengthScan ExactLengthScan() const override;

    // At the track's end, takes next as the track when it starts right there (the next track of
    // the image), so reading goes on with its first sample; false otherwise.
    bool Continue(TrackSpan next);

private:
    std::unique_ptr<IAudioDecoder> m_image;
    TrackSpan m_span;
    // The image's frame the next Read gives.
    std::int64_t m_at = 0;
    // The image is moved to the track's start by the first Read, on the thread that plays it,
    // so that opening never waits on a slow file.
    bool m_placed = false;
};
