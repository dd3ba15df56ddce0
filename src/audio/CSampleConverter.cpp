/*
 * Converts blocks of interleaved float samples in two steps: Mix applies a table of channel
 * weights into m_mixed, then Process runs the result through libsamplerate into m_resampled. The
 * constructor settles which steps are needed: an empty m_matrix means equal channel counts, and a
 * null m_resampler in a valid converter means equal rates. m_output points into whichever buffer
 * was filled last, so the next call overwrites it. The resampler carries history from block to
 * block, so blocks must arrive in playing order, with Reset before a jump.
 */
#include "audio/CSampleConverter.h"

#include <samplerate.h>

#include <algorithm>
#include <cstring>

namespace
{
// Where a source channel goes in a fold to stereo: Centre feeds both sides, while Skip sets no
// weight and so drops the channel.
enum class Side {
    Left,
    Right,
    Centre,
    Skip,
};

// Speaker order of WAV, FLAC and FFmpeg's defaults for 3 to 8 channels.
Side SideOf(int channel, int channels)
{
    static const Side layouts[][8] = {
        {Side::Left, Side::Right, Side::Centre},                          // 3: L R C
        {Side::Left, Side::Right, Side::Left, Side::Right},               // 4: L R BL BR
        {Side::Left, Side::Right, Side::Centre, Side::Left, Side::Right}, // 5: L R C BL BR
        {Side::Left, Side::Right, Side::Centre, Side::Skip, Side::Left, Side::Right}, // 5.1
        {Side::Left, Side::Right, Side::Centre, Side::Skip, Side::Centre, Side::Left,
         Side::Right}, // 6.1
        {Side::Left, Side::Right, Side::Centre, Side::Skip, Side::Left, Side::Right, Side::Left,
         Side::Right}, // 7.1
    };
    // Rows start at 3 channels, so a 6-channel source reads row 3, where channel 3 is Skip.
    if (channels >= 3 && channels <= 8)
        return layouts[channels - 3][channel];
    if (channel < 2)
        return channel == 0 ? Side::Left : Side::Right;
    return channel % 2 == 0 ? Side::Left : Side::Right;
}
} // namespace

CSampleConverter::CSampleConverter(const AudioFormat& source, const AudioFormat& target)
    : m_source(source), m_target(target)
{
    if (m_source.channels != m_target.channels) {
        const int in = m_source.channels;
        const int out = m_target.channels;
        // One row per target channel: the weight of source c in target o sits at o * in + c.
        // Weights not set below stay 0, which is silence.
        m_matrix.assign(static_cast<size_t>(in * out), 0.0f);
        if (out == 1) {
            for (int c = 0; c < in; ++c)
                m_matrix[static_cast<size_t>(c)] = 1.0f / static_cast<float>(in);
        } else if (in == 1) {
            for (int o = 0; o < out; ++o)
                m_matrix[static_cast<size_t>(o * in)] = 1.0f;
        } else {
            // Front channels at full weight, the rest 3 dB down, and the sum kept under full
            // scale so a loud surround file does not clip.
            constexpr float kSide = 0.70710678f;
            for (int c = 0; c < in; ++c) {
                const Side side = SideOf(c, in);
                const float weight = c < 2 ? 1.0f : kSide;
                if (side == Side::Left || side == Side::Centre)
                    m_matrix[static_cast<size_t>(c)] = weight;
                if (side == Side::Right || side == Side::Centre)
                    m_matrix[static_cast<size_t>(in + c)] = weight;
            }
            for (int o = 0; o < out; ++o) {
                float sum = 0.0f;
                for (int c = 0; c < in; ++c)
                    sum += m_matrix[static_cast<size_t>(o * in + c)];
                // For 5.1 the left row holds 1, 0.707 and 0.707, a sum of 2.414, so the weights
                // become about 0.414, 0.293 and 0.293.
                if (sum > 1.0f) {
                    for (int c = 0; c < in; ++c)
                        m_matrix[static_cast<size_t>(o * in + c)] /= sum;
                }
            }
        }
    }
    if (m_source.sampleRate != m_target.sampleRate) {
        const double ratio =
            static_cast<double>(m_target.sampleRate) / static_cast<double>(m_source.sampleRate);
        int error = 0;
        if (src_is_valid_ratio(ratio))
            m_resampler = src_new(SRC_SINC_FASTEST, m_target.channels, &error);
        // Both a refused ratio and a failed src_new leave the pointer null, and Process then
        // returns 0 frames.
        m_valid = m_resampler != nullptr;
    }
}

CSampleConverter::~CSampleConverter()
{
    if (m_resampler)
        src_delete(m_resampler);
}

void CSampleConverter::Reset()
{
    if (m_resampler)
        src_reset(m_resampler);
}

void CSampleConverter::Mix(const float* samples, qint64 frames)
{
    const int in = m_source.channels;
    const int out = m_target.channels;
    m_mixed.resize(static_cast<size_t>(frames * out));
    if (m_matrix.empty()) {
        std::memcpy(m_mixed.data(), samples, sizeof(float) * m_mixed.size());
        return;
    }
    for (qint64 f = 0; f < frames; ++f) {
        const float* frame = samples + f * in;
        for (int o = 0; o < out; ++o) {
            const float* weights = m_matrix.data() + o * in;
            float sum = 0.0f;
            for (int c = 0; c < in; ++c)
                sum += weights[c] * frame[c];
            m_mixed[static_cast<size_t>(f * out + o)] = sum;
        }
    }
}

qint64 CSampleConverter::Process(const float* samples, qint64 frames, bool last)
{
    if (!m_valid)
        return 0;
    Mix(samples, frames);
    // Even with nothing to convert the samples were copied, so writing through Output() leaves the
    // caller's input untouched.
    if (!m_resampler) {
        m_output = m_mixed.data();
        return frames;
    }

    const double ratio =
        static_cast<double>(m_target.sampleRate) / static_cast<double>(m_source.sampleRate);
    const int channels = m_target.channels;
    m_resampled.clear();
    qint64 used = 0;
    for (;;) {
        // Room for what the remaining input should yield, plus 64 frames to spare: 1000 frames
        // from 44100 to 48000 Hz give 1088 + 64 = 1152.
        const qint64 room = static_cast<qint64>(static_cast<double>(frames - used) * ratio) + 64;
        // Kept as an offset because the resize may move the buffer.
        const size_t start = m_resampled.size();
        m_resampled.resize(start + static_cast<size_t>(room * channels));
        SRC_DATA data{};
        data.data_in = m_mixed.data() + used * channels;
        data.input_frames = static_cast<long>(frames - used);
        data.data_out = m_resampled.data() + start;
        data.output_frames = static_cast<long>(room);
        data.end_of_input = last ? 1 : 0;
        data.src_ratio = ratio;
        // On an error the unfilled tail is cut off, and frames from earlier rounds are still
        // returned.
        if (src_process(m_resampler, &data) != 0) {
            m_resampled.resize(start);
            break;
        }
        used += data.input_frames_used;
        m_resampled.resize(start + static_cast<size_t>(data.output_frames_gen * channels));
        const bool inputDone = used >= frames;
        // On the last block the loop goes on after the input is used up, in rounds of 64 frames,
        // until one yields nothing; stopping earlier could cut off the end of the sound.
        if (inputDone && (!last || data.output_frames_gen == 0))
            break;
    }
    m_output = m_resampled.data();
    return static_cast<qint64>(m_resampled.size()) / channels;
}
