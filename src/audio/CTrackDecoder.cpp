/*
 * Maps track frames onto image frames by adding the span's start, and cuts reads off at its end.
 * Read and Seek keep m_at, a position in the image, in step with the image's decoder.
 */
#include "audio/CTrackDecoder.h"

#include <algorithm>

CTrackDecoder::CTrackDecoder(std::unique_ptr<IAudioDecoder> image, TrackSpan span)
    : m_image(std::move(image)), m_span(span)
{
    m_span.start = std::max<std::int64_t>(0, m_span.start);
    m_at = m_span.start;
    m_placed = m_span.start == 0;
}

std::int64_t CTrackDecoder::LengthFrames() const
{
    const std::int64_t end = m_span.end >= 0 ? m_span.end : m_image->LengthFrames();
    return std::max<std::int64_t>(0, end - m_span.start);
}

std::int64_t CTrackDecoder::Read(float* out, std::int64_t frames)
{
    if (!m_placed && Seek(0) < 0)
        return 0;
    // With a span of 1000 to 5000 and m_at at 4900, a request for 512 frames shrinks to 100.
    if (m_span.end >= 0)
        frames = std::min<std::int64_t>(frames, m_span.end - m_at);
    if (frames <= 0)
        return 0;
    const std::int64_t read = m_image->Read(out, frames);
    m_at += std::max<std::int64_t>(0, read);
    return read;
}

std::int64_t CTrackDecoder::Seek(std::int64_t frame)
{
    const std::int64_t target = m_span.start + std::max<std::int64_t>(0, frame);
    const std::int64_t at = m_image->Seek(target);
    if (at < 0)
        return -1;
    m_at = at;
    m_placed = true;
    return std::max<std::int64_t>(0, at - m_span.start);
}

IAudioDecoder::LengthScan CTrackDecoder::ExactLengthScan() const
{
    LengthScan scan = m_image->ExactLengthScan();
    // A span with an end already fixes the length; only an open-ended track needs the image's
    // scan.
    if (!scan || m_span.end >= 0)
        return {};
    return [scan = std::move(scan), start = m_span.start](const std::atomic<bool>& cancel) {
        const std::int64_t frames = scan(cancel);
        return frames < 0 ? frames : std::max<std::int64_t>(0, frames - start);
    };
}

bool CTrackDecoder::Continue(TrackSpan next)
{
    if (m_span.end < 0 || m_at != m_span.end || next.start != m_span.end)
        return false;
    // m_at already equals next.start, so reading goes on without a seek.
    m_span = next;
    return true;
}
