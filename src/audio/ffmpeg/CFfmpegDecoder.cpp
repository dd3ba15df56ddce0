#include "audio/ffmpeg/CFfmpegDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Consecutive decoding errors after which a file counts as ending there.
constexpr int kMaxErrorsInARow = 64;
// DSD comes out of FFmpeg as PCM at an eighth of its bit rate (352.8 kHz for DSD64, twice that
// for DSD128), beyond what a sound server takes or needs; it is halved down to this or less.
constexpr int kMaxDsdRate = 96000;

bool MayHoldDsd(AVCodecID codec)
{
    return codec == AV_CODEC_ID_DSD_LSBF || codec == AV_CODEC_ID_DSD_MSBF ||
           codec == AV_CODEC_ID_DSD_LSBF_PLANAR || codec == AV_CODEC_ID_DSD_MSBF_PLANAR ||
           codec == AV_CODEC_ID_WAVPACK;
}

int OutputRate(const AVCodecContext* codec)
{
    int rate = codec->sample_rate;
    // WavPack holds DSD too, which comes out at DSD's rates; PCM that fast (DXD) loses only
    // what no one hears.
    if (MayHoldDsd(codec->codec_id) && rate > 2 * kMaxDsdRate) {
        while (rate > kMaxDsdRate && rate % 2 == 0)
            rate /= 2;
    }
    return rate;
}

// Musepack's packets hold many frames and its stream header a wrong count, so only decoding
// tells its length.
bool HasCoarseTimes(AVCodecID codec)
{
    return codec == AV_CODEC_ID_MUSEPACK7 || codec == AV_CODEC_ID_MUSEPACK8;
}

// Where the stream's times count from.
std::int64_t StreamStart(const AVStream* stream)
{
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

// The frames the encoder's data holds, from iTunes' "iTunSMPB" tag: hex fields of which the
// second is the encoder's delay and the fourth the count of real samples; -1 without one.
std::int64_t ITunesSampleCount(const AVDictionary* metadata)
{
    const AVDictionaryEntry* entry = av_dict_get(metadata, "iTunSMPB", nullptr, 0);
    unsigned delay = 0;
    unsigned padding = 0;
    unsigned long long count = 0;
    if (!entry || std::sscanf(entry->value, " %*x %x %x %llx", &delay, &padding, &count) != 3 ||
        count == 0)
        return -1;
    return static_cast<std::int64_t>(count);
}

// AAC comes in whole frames of 1024 samples: the encoder's delay before the song and its padding
// after it. FFmpeg leaves out the delay that an MP4's edit list or iTunSMPB tag names, but not
// the padding; the song's real end is where the edit list or the tag says.
bool EndsBeforeItsLastFrame(const AVFormatContext* format, AVCodecID codec)
{
    return codec == AV_CODEC_ID_AAC && std::strstr(format->iformat->name, "mp4") != nullptr;
}

// Lets a blocking read of the length scan give up once the scan is no longer wanted.
int Cancelled(void* cancel)
{
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

struct FormatCloser
{
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// The file opened anew for a pass of its own, whose reads give up once `cancel` turns true.
FormatPtr OpenForScan(const std::string& path, const std::atomic<bool>& cancel)
{
    AVFormatContext* format = avformat_alloc_context();
    if (!format)
        return nullptr;
    format->interrupt_callback =
        AVIOInterruptCB{Cancelled, const_cast<std::atomic<bool>*>(&cancel)};
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return nullptr;
    FormatPtr opened(format);
    if (avformat_find_stream_info(format, nullptr) < 0)
        return nullptr;
    return opened;
}

// The end of the stream's last packet from where `format` stands, in its time base from the
// stream's start; -1 when no packet of it comes.
std::int64_t LastPacketEnd(AVFormatContext* format, int stream, const std::atomic<bool>& cancel)
{
    const std::int64_t start = StreamStart(format->streams[stream]);
    std::int64_t end = -1;
    AVPacket* packet = av_packet_alloc();
    while (packet && !cancel && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
            const std::int64_t at = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (at != AV_NOPTS_VALUE)
                end = std::max(end, at + packet->duration - start);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return end;
}

// The end of the stream, in its time base from its start; -1 when the file cannot be read or
// the scan is cancelled. A file as long as its header says (`claimed`, in the same units) is
// told by its last packets, so those are looked at first; only where they disagree (a download
// cut short) or the length was a guess from the bit rate is every packet read.
std::int64_t ScanEnd(const std::string& path, int stream, std::int64_t claimed,
                     const std::atomic<bool>& cancel)
{
    FormatPtr format = OpenForScan(path, cancel);
    if (!format || stream >= static_cast<int>(format->nb_streams))
        return -1;
    if (claimed > 0 && format->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE) {
        const AVStream* audio = format->streams[stream];
        const std::int64_t start = StreamStart(audio);
        const std::int64_t margin = av_rescale_q(2, AVRational{1, 1}, audio->time_base);
        if (av_seek_frame(format.get(), stream, start + std::max<std::int64_t>(0, claimed - margin),
                          AVSEEK_FLAG_BACKWARD) >= 0) {
            const std::int64_t end = LastPacketEnd(format.get(), stream, cancel);
            if (end > 0 && std::abs(end - claimed) <= claimed / 100)
                return cancel ? -1 : end;
        }
        // Read from the start of a fresh open: a seek that went astray leaves no trusty place.
        format = OpenForScan(path, cancel);
        if (!format)
            return -1;
    }
    const std::int64_t end = LastPacketEnd(format.get(), stream, cancel);
    return cancel ? -1 : end;
}
} // namespace

std::unique_ptr<CFfmpegDecoder> CFfmpegDecoder::Open(const char* path, std::string* detail,
                                                     bool* codingUnsupported)
{
    if (codingUnsupported)
        *codingUnsupported = false;
    // The step that failed, with FFmpeg's words for its error code when there is one.
    const auto refused = [detail](const char* step, int code = 0) {
        if (detail) {
            *detail = std::string("FFmpeg: ") + step;
            char words[AV_ERROR_MAX_STRING_SIZE] = {};
            if (code < 0 && av_strerror(code, words, sizeof words) == 0)
                *detail += std::string(": ") + words;
        }
        return nullptr;
    };
    std::unique_ptr<CFfmpegDecoder> decoder(new CFfmpegDecoder());
    if (const int code = avformat_open_input(&decoder->m_format, path, nullptr, nullptr); code < 0)
        return refused("open", code);
    if (const int code = avformat_find_stream_info(decoder->m_format, nullptr); code < 0)
        return refused("stream info", code);
    // The format is known from here on: a refusal names it for the user.
    const auto unsupported = [&](AVCodecID id) {
        const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
        std::string name = descriptor ? descriptor->name : decoder->m_format->iformat->name;
        name = name.substr(0, name.find(','));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (detail)
            *detail = name;
        if (codingUnsupported)
            *codingUnsupported = true;
        return nullptr;
    };
    const AVCodec* codec = nullptr;
    const int stream =
        av_find_best_stream(decoder->m_format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream == AVERROR_DECODER_NOT_FOUND) {
        const int any =
            av_find_best_stream(decoder->m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        return unsupported(any >= 0 ? decoder->m_format->streams[any]->codecpar->codec_id
                                    : AV_CODEC_ID_NONE);
    }
    if (stream < 0 || !codec)
        return refused("audio stream", stream);
    decoder->m_stream = stream;
    for (unsigned i = 0; i < decoder->m_format->nb_streams; ++i) {
        if (static_cast<int>(i) != stream)
            decoder->m_format->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream* audio = decoder->m_format->streams[stream];

    decoder->m_codec = avcodec_alloc_context3(codec);
    if (!decoder->m_codec)
        return refused("codec context");
    if (const int code = avcodec_parameters_to_context(decoder->m_codec, audio->codecpar); code < 0)
        return refused("codec parameters", code);
    decoder->m_codec->pkt_timebase = audio->time_base;
    if (avcodec_open2(decoder->m_codec, codec, nullptr) < 0)
        return unsupported(codec->id);
    const int inRate = decoder->m_codec->sample_rate;
    const int rate = OutputRate(decoder->m_codec);
    const int channels = decoder->m_codec->ch_layout.nb_channels;
    if (inRate <= 0 || rate <= 0 || channels <= 0)
        return refused("no sample rate or channels");

    AVChannelLayout inLayout{};
    if (decoder->m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, channels);
    else if (const int code = av_channel_layout_copy(&inLayout, &decoder->m_codec->ch_layout);
             code < 0)
        return refused("channel layout", code);
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, std::min(channels, 2));
    int made = swr_alloc_set_opts2(&decoder->m_resampler, &outLayout, AV_SAMPLE_FMT_FLT, rate,
                                   &inLayout, decoder->m_codec->sample_fmt, inRate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (made >= 0)
        made = swr_init(decoder->m_resampler);
    if (made < 0)
        return refused("resampler", made);

    decoder->m_packet = av_packet_alloc();
    decoder->m_frame = av_frame_alloc();
    if (!decoder->m_packet || !decoder->m_frame)
        return refused("packet buffers");

    decoder->m_output = AudioFormat{rate, std::min(channels, 2)};
    decoder->m_path = path;
    decoder->m_startTime = StreamStart(audio);
    if (audio->duration != AV_NOPTS_VALUE && audio->duration > 0)
        decoder->m_lengthFrames =
            av_rescale_q(audio->duration, audio->time_base, AVRational{1, rate});
    else if (decoder->m_format->duration != AV_NOPTS_VALUE && decoder->m_format->duration > 0)
        decoder->m_lengthFrames = av_rescale(decoder->m_format->duration, rate, AV_TIME_BASE);
    const bool trimmed = EndsBeforeItsLastFrame(decoder->m_format, codec->id);
    // A coding FFmpeg knows only in part (some TAK files) opens, then refuses every frame:
    // better said at once than played as silence.
    if (!decoder->DecodeMore() && decoder->m_errors > 0)
        return unsupported(codec->id);
    if (trimmed)
        decoder->TrimToTheSong();
    return decoder;
}

CFfmpegDecoder::~CFfmpegDecoder()
{
    // These calls accept null members, which is what a half-finished Open leaves behind.
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    swr_free(&m_resampler);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

void CFfmpegDecoder::TrimToTheSong()
{
    // Where an iTunSMPB tag left the delay out, the times go on counting it: the song's first
    // sample, the first one decoded, is frame 0.
    const std::int64_t first =
        m_nextFrame - static_cast<std::int64_t>((m_pending.size() - m_pendingFrom) /
                                                static_cast<size_t>(m_output.channels));
    if (first > 0) {
        m_startTime += av_rescale_q(first, AVRational{1, m_output.sampleRate},
                                    m_format->streams[m_stream]->time_base);
        m_nextFrame -= first;
        m_delayFrames = first;
    }
    const std::int64_t count = ITunesSampleCount(m_format->metadata);
    if (count > 0)
        m_lengthFrames = count;
    m_endFrame = m_lengthFrames > 0 ? m_lengthFrames : -1;
    ClipAtEnd(m_nextFrame);
}

void CFfmpegDecoder::ClipAtEnd(std::int64_t pendingEnd)
{
    if (m_endFrame < 0 || pendingEnd <= m_endFrame)
        return;
    const size_t channels = static_cast<size_t>(m_output.channels);
    const std::int64_t over = std::min<std::int64_t>(
        pendingEnd - m_endFrame,
        static_cast<std::int64_t>((m_pending.size() - m_pendingFrom) / channels));
    m_pending.resize(m_pending.size() - static_cast<size_t>(over) * channels);
}

std::int64_t CFfmpegDecoder::FrameStart()
{
    const std::int64_t pts = m_frame->best_effort_timestamp;
    // Frames decoded from one packet of many (Musepack, Speex) all carry that packet's time:
    // after the first, each starts where the one before ended.
    const bool sameAsBefore = pts == m_lastPts;
    m_lastPts = pts;
    if (pts == AV_NOPTS_VALUE || sameAsBefore)
        return m_nextFrame;
    return av_rescale_q(pts - m_startTime, m_format->streams[m_stream]->time_base,
                        AVRational{1, m_output.sampleRate});
}

void CFfmpegDecoder::TakeFrame()
{
    const std::int64_t start = FrameStart();
    const int inFrames = m_frame->nb_samples;

    const int room = swr_get_out_samples(m_resampler, inFrames);
    if (room <= 0)
        return;
    m_pending.resize(static_cast<size_t>(room) * static_cast<size_t>(m_output.channels));
    auto* out = reinterpret_cast<uint8_t*>(m_pending.data());
    const int converted = swr_convert(
        m_resampler, &out, room, const_cast<const uint8_t**>(m_frame->extended_data), inFrames);
    if (converted <= 0) {
        m_pending.clear();
        return;
    }
    m_pending.resize(static_cast<size_t>(converted) * static_cast<size_t>(m_output.channels));
    m_pendingFrom = 0;
    m_nextFrame = start + converted;
    ClipAtEnd(m_nextFrame);

    if (m_skipTo >= 0) {
        const std::int64_t drop = std::clamp<std::int64_t>(m_skipTo - start, 0, converted);
        m_pendingFrom = static_cast<size_t>(drop) * static_cast<size_t>(m_output.channels);
        if (start + converted > m_skipTo)
            m_skipTo = -1;
    }
}

bool CFfmpegDecoder::DecodeMore()
{
    int errors = 0;
    for (;;) {
        const int received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            TakeFrame();
            av_frame_unref(m_frame);
            if (m_pendingFrom < m_pending.size())
                return true;
            continue;
        }
        if (received == AVERROR_EOF)
            return false;
        if (received != AVERROR(EAGAIN)) {
            // A damaged frame: go on with the next packet, up to a point.
            ++m_errors;
            if (++errors > kMaxErrorsInARow)
                return false;
        }
        if (m_inputDone)
            return false;
        if (av_read_frame(m_format, m_packet) < 0) {
            m_inputDone = true;
            avcodec_send_packet(m_codec, nullptr); // lets the decoder hand over what it holds
            continue;
        }
        if (m_packet->stream_index == m_stream) {
            const int sent = avcodec_send_packet(m_codec, m_packet);
            if (sent < 0 && sent != AVERROR(EAGAIN))
                ++m_errors;
            if (sent < 0 && sent != AVERROR(EAGAIN) && ++errors > kMaxErrorsInARow) {
                av_packet_unref(m_packet);
                return false;
            }
        }
        av_packet_unref(m_packet);
    }
}

std::int64_t CFfmpegDecoder::Read(float* out, std::int64_t frames)
{
    const size_t channels = static_cast<size_t>(m_output.channels);
    std::int64_t done = 0;
    while (done < frames) {
        if (m_pendingFrom >= m_pending.size() && !DecodeMore())
            break;
        // Both m_pending.size() and m_pendingFrom count floats and move by whole frames, so the
        // division leaves no remainder.
        const size_t available = (m_pending.size() - m_pendingFrom) / channels;
        const size_t take = std::min(available, static_cast<size_t>(frames - done));
        std::memcpy(out + static_cast<size_t>(done) * channels, m_pending.data() + m_pendingFrom,
                    take * channels * sizeof(float));
        m_pendingFrom += take * channels;
        done += static_cast<std::int64_t>(take);
    }
    // Fewer frames than asked for, down to 0, means the data has ended.
    return done;
}

std::int64_t CFfmpegDecoder::Seek(std::int64_t frame)
{
    if (m_codec->codec_id == AV_CODEC_ID_SPEEX)
        return Restart(frame) ? frame : -1;
    if (!SeekNear(frame))
        return -1;
    // FFmpeg's Musepack reader can be sent past the data by its seek table; decoding from the
    // start to the target is what is left then.
    if (HasCoarseTimes(m_codec->codec_id) && !DecodeMore())
        return Restart(frame) ? frame : -1;
    return frame;
}

bool CFfmpegDecoder::Restart(std::int64_t frame)
{
    std::unique_ptr<CFfmpegDecoder> fresh = Open(m_path.c_str());
    if (!fresh)
        return false;
    std::swap(m_format, fresh->m_format);
    std::swap(m_codec, fresh->m_codec);
    std::swap(m_resampler, fresh->m_resampler);
    std::swap(m_packet, fresh->m_packet);
    std::swap(m_frame, fresh->m_frame);
    ResetAfterSeek(frame);
    return true;
}

bool CFfmpegDecoder::SeekNear(std::int64_t frame)
{
    const AVRational timeBase = m_format->streams[m_stream]->time_base;
    // AAC's first frame after a flush lacks the overlap of the one before it: one frame more is
    // decoded and dropped, up to `frame`.
    const std::int64_t preroll =
        m_codec->codec_id == AV_CODEC_ID_AAC ? std::max(0, m_codec->frame_size) : 0;
    const std::int64_t target = av_rescale_q(std::max<std::int64_t>(0, frame - preroll),
                                             AVRational{1, m_output.sampleRate}, timeBase) +
                                m_startTime;
    if (av_seek_frame(m_format, m_stream, target, AVSEEK_FLAG_BACKWARD) < 0 &&
        av_seek_frame(m_format, m_stream, m_startTime, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
        return false;
    avcodec_flush_buffers(m_codec);
    swr_init(m_resampler);
    ResetAfterSeek(frame);
    return true;
}

void CFfmpegDecoder::ResetAfterSeek(std::int64_t frame)
{
    m_pending.clear();
    m_pendingFrom = 0;
    m_inputDone = false;
    m_nextFrame = 0;
    m_lastPts = AV_NOPTS_VALUE;
    m_skipTo = frame;
}

IAudioDecoder::LengthScan CFfmpegDecoder::ExactLengthScan() const
{
    // A container's length is what its header says, or a guess from the bit rate; a download
    // cut short holds less, and some muxers write a wrong one. The packets tell.
    const AVRational timeBase = m_format->streams[m_stream]->time_base;
    const int rate = m_output.sampleRate;
    if (HasCoarseTimes(m_codec->codec_id)) {
        return [path = m_path](const std::atomic<bool>& cancel) -> std::int64_t {
            std::unique_ptr<CFfmpegDecoder> decoder = Open(path.c_str());
            if (!decoder)
                return -1;
            std::vector<float> block(4096 * static_cast<size_t>(decoder->m_output.channels));
            std::int64_t frames = 0;
            while (!cancel) {
                const std::int64_t got = decoder->Read(block.data(), 4096);
                if (got <= 0)
                    break;
                frames += got;
            }
            return cancel ? -1 : frames;
        };
    }
    const std::int64_t claimed = m_lengthFrames > 0 ? av_rescale_q(m_lengthFrames + m_delayFrames,
                                                                   AVRational{1, rate}, timeBase)
                                                    : -1;
    return [path = m_path, stream = m_stream, timeBase, rate, claimed, delay = m_delayFrames,
            songEnd = m_endFrame](const std::atomic<bool>& cancel) -> std::int64_t {
        const std::int64_t end = ScanEnd(path, stream, claimed, cancel);
        if (end <= 0)
            return -1;
        // The packets hold the encoder's delay and padding too; a cut file ends before the song.
        const std::int64_t frames = av_rescale_q(end, timeBase, AVRational{1, rate}) - delay;
        return songEnd >= 0 ? std::min(frames, songEnd) : frames;
    };
}
