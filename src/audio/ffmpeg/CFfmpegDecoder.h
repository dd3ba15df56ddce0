#pragma once

#include "audio/IAudioDecoder.h"

#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

// WMA and whatever else libsndfile does not read, through libavformat and libavcodec. Output is
// float at the file's own rate, folded to stereo by libswresample, which knows the speaker layout.
class CFfmpegDecoder : public IAudioDecoder
{
public:
    // Null when the file cannot be decoded, and why in *detail (when given). Where FFmpeg knows
    // the format but cannot decode what it holds, *codingUnsupported (when given) turns true and
    // *detail is the format's name ("TAK").
    static std::unique_ptr<CFfmpegDecoder> Open(const char* path, std::string* detail = nullptr,
                                                bool* codingUnsupported = nullptr);
    ~CFfmpegDecoder() override;
    CFfmpegDecoder(const CFfmpegDecoder&) = delete;
    CFfmpegDecoder& operator=(const CFfmpegDecoder&) = delete;

    AudioFormat Format() const override { return m_output; }
    std::int64_t LengthFrames() const override { return m_lengthFrames; }
    std::int64_t Read(float* out, std::int64_t frames) override;
    std::int64_t Seek(std::int64_t frame) override;
    // Counts the packets of the whole file: the header's length may be a guess or promise more
    // than the file holds.
    LengthScan ExactLengthScan() const override;

private:
    CFfmpegDecoder() = default;
    // Decodes until some converted samples wait in m_pending; false at the end of the data.
    bool DecodeMore();
    void TakeFrame();
    // For AAC in MP4, once the first samples are decoded: counts the frames from the song's
    // first sample and ends the song where its container says, without the encoder's padding.
    void TrimToTheSong();
    // Drops what is pending beyond m_endFrame; `pendingEnd` is the frame after the last pending.
    void ClipAtEnd(std::int64_t pendingEnd);
    // Moves the demuxer to the packet at or before `frame`; false when it cannot.
    bool SeekNear(std::int64_t frame);
    // Opens the file anew and decodes from its start up to `frame`: for Speex, whose pages
    // FFmpeg times wrongly after a seek, and a Musepack seek that went astray.
    bool Restart(std::int64_t frame);
    // Forgets what was decoded, so that decoding goes on from a new place up to `frame`.
    void ResetAfterSeek(std::int64_t frame);
    std::int64_t FrameStart();

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwrContext* m_resampler = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_stream = -1;
    std::string m_path;
    AudioFormat m_output;
    std::int64_t m_lengthFrames = 0;
    std::int64_t m_startTime = 0;
    // The frame after the song's last one, where the file has more (AAC's padding); -1: none.
    std::int64_t m_endFrame = -1;
    // The encoder's delay that the stream's times count and the song does not (iTunSMPB's).
    std::int64_t m_delayFrames = 0;

    std::vector<float> m_pending;
    size_t m_pendingFrom = 0;
    // Where the next decoded frame starts, for streams whose frames carry no time.
    std::int64_t m_nextFrame = 0;
    // The time of the frame before, in the stream's time base (AV_NOPTS_VALUE: none yet).
    std::int64_t m_lastPts = INT64_MIN;
    // After a seek, samples before this frame are dropped; -1 when nothing is to be dropped.
    std::int64_t m_skipTo = -1;
    bool m_inputDone = false;
    // Frames and packets the codec refused so far.
    int m_errors = 0;
};
