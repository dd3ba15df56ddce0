// Encoders put silence before a song (their delay) and after it (padding to a whole frame); the
// file says how much, and the decoder leaves it out, so that a song cut from a longer one gives
// back exactly its own samples: what a gapless join needs.

#include "AudioTestSupport.h"

#include "support/TestMedia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using AudioTest::DecodeAll;
using AudioTest::Decoded;

namespace
{
struct TrimCase
{
    const char* suffix;
    int sampleRate;
    // The largest difference from the source a lossy codec leaves in a pure tone; a sample too
    // many or too few at the start shifts the tone by far more (0.07 at 997 Hz).
    double tolerance;
};

// Where the piece starts in the endless tone and how long it is: no encoder's frame size.
constexpr qint64 kFirst = 12345;
constexpr qint64 kCount = 37123;

class Trim : public ::testing::TestWithParam<TrimCase>
{
};

TEST_P(Trim, DecodesExactlyTheSamplesThatWereEncoded)
{
    const TrimCase& c = GetParam();
    const QString path =
        TestMedia::TonePiece(QString::fromLatin1(c.suffix), kFirst, kCount, 997, c.sampleRate);
    ASSERT_FALSE(path.isEmpty());
    CDecoderPlugin plugin;
    CAudioFileOpener opener(plugin);
    const std::unique_ptr<IAudioDecoder> probe = opener.Open(path, nullptr);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->LengthFrames(), kCount) << "the announced length";

    const Decoded decoded = DecodeAll(path);
    ASSERT_EQ(decoded.format.sampleRate, c.sampleRate);
    ASSERT_EQ(decoded.format.channels, 2);
    const qint64 frames = static_cast<qint64>(decoded.samples.size()) / 2;
    EXPECT_EQ(frames, kCount) << "the decoded length";

    // Aligned at both ends: the encoder's delay is gone from the start, its padding from the end.
    double worstHead = 0;
    double worstTail = 0;
    const qint64 edge = std::min<qint64>(4000, frames);
    for (qint64 i = 0; i < edge; ++i) {
        const double head = decoded.samples[static_cast<size_t>(2 * i)] -
                            TestMedia::ToneSample(kFirst + i, 997, c.sampleRate);
        worstHead = std::max(worstHead, std::fabs(head));
        const qint64 t = frames - 1 - i;
        const double tail = decoded.samples[static_cast<size_t>(2 * t)] -
                            TestMedia::ToneSample(kFirst + t, 997, c.sampleRate);
        worstTail = std::max(worstTail, std::fabs(tail));
    }
    std::printf("%-5s %d Hz: %lld frames, largest difference %.4f at the start, %.4f at the end\n",
                c.suffix, c.sampleRate, static_cast<long long>(frames), worstHead, worstTail);
    EXPECT_LT(worstHead, c.tolerance);
    EXPECT_LT(worstTail, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, Trim,
                         ::testing::Values(TrimCase{"wav", 44100, 1e-3},
                                           TrimCase{"flac", 44100, 1e-3},
                                           TrimCase{"mp3", 44100, 0.03},
                                           TrimCase{"ogg", 44100, 0.03},
                                           TrimCase{"opus", 48000, 0.04}),
                         [](const ::testing::TestParamInfo<TrimCase>& param) {
                             return std::string(param.param.suffix);
                         });
} // namespace
