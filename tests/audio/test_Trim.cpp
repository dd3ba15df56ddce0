// Encoders put silence before a song (their delay) and after it (padding to a whole frame); the
// file says how much, and the decoder leaves it out, so that a song cut from a longer one gives
// back exactly its own samples: what a gapless join needs.

#include "AudioTestSupport.h"

#include "support/TestMedia.h"

#include <QFile>

#include <gtest/gtest.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>

#include <cmath>
#include <cstdio>

using AudioTest::DecodeAll;
using AudioTest::Decoded;

namespace
{
// Where the encoder's delay and padding are written down.
enum class Trimming {
    // As the encoder's own muxer writes it: a LAME header, an MP4 edit list, Opus's pre-skip.
    Native,
    // iTunes' iTunSMPB tag only.
    ITunes,
};

struct TrimCase
{
    const char* name;
    const char* suffix;
    int sampleRate;
    // The largest difference from the source a lossy codec leaves in a pure tone; a sample too
    // many or too few at the start shifts the tone by more (0.07 at 997 Hz).
    double tolerance;
    // The same as the root of the mean square, where a shift by one sample shows as 0.05.
    double rmsTolerance;
    Trimming trimming = Trimming::Native;
};

// Where the piece starts in the endless tone and how long it is: no encoder's frame size.
constexpr qint64 kFirst = 12345;
constexpr qint64 kCount = 37123;
// FFmpeg's AAC encoder puts one frame of delay before the song.
constexpr qint64 kAacDelay = 1024;
// What libmpg123 decodes before the song of a LAME MP3: LAME's delay of 576 samples and the
// decoder's own 529.
constexpr qint64 kLameDelay = 576 + 529;

// iTunSMPB's text: the delay, the padding and the count of real samples, in hex.
std::string ITunesSmpb(qint64 delay, qint64 padding, qint64 count)
{
    char text[128];
    std::snprintf(text, sizeof text,
                  " 00000000 %08llX %08llX %016llX 00000000 00000000 00000000 00000000 00000000 "
                  "00000000 00000000 00000000",
                  static_cast<unsigned long long>(delay), static_cast<unsigned long long>(padding),
                  static_cast<unsigned long long>(count));
    return text;
}

// The piece with its delay and padding written down as the case says; empty on failure.
QString Piece(const TrimCase& c)
{
    const QString suffix = QString::fromLatin1(c.suffix);
    if (c.trimming == Trimming::Native)
        return TestMedia::TonePiece(suffix, kFirst, kCount, 997, c.sampleRate);
    const bool mp3 = suffix == QLatin1String("mp3");
    // Without the LAME header or the edit list, the tag is all that tells.
    const QStringList muxing =
        mp3 ? QStringList{QStringLiteral("-write_xing"), QStringLiteral("0")}
            : QStringList{QStringLiteral("-use_editlist"), QStringLiteral("0")};
    const QString path = TestMedia::TonePiece(suffix, kFirst, kCount, 997, c.sampleRate, muxing);
    if (path.isEmpty())
        return path;
    const QString tagged = path + QStringLiteral(".itunes.") + suffix;
    QFile::remove(tagged);
    if (!QFile::copy(path, tagged))
        return QString();
    const QByteArray name = QFile::encodeName(tagged);
    if (mp3) {
        // The reader goes by the count, so the padding is left at 0 here.
        TagLib::MPEG::File file(name.constData());
        auto* comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::Latin1);
        comment->setDescription("iTunSMPB");
        comment->setText(TagLib::String(ITunesSmpb(kLameDelay, 0, kCount)));
        file.ID3v2Tag(true)->addFrame(comment); // the tag owns its frames
        return file.save(TagLib::MPEG::File::ID3v2) ? tagged : QString();
    }
    const qint64 frames = (kAacDelay + kCount + 1023) / 1024 * 1024;
    TagLib::MP4::File file(name.constData());
    if (!file.isValid())
        return QString();
    file.tag()->setItem(
        "----:com.apple.iTunes:iTunSMPB",
        TagLib::MP4::Item(TagLib::StringList(TagLib::String(
            ITunesSmpb(kAacDelay, frames - kAacDelay - kCount, kCount), TagLib::String::Latin1))));
    return file.save() ? tagged : QString();
}

class Trim : public ::testing::TestWithParam<TrimCase>
{
};

TEST_P(Trim, DecodesExactlyTheSamplesThatWereEncoded)
{
    const TrimCase& c = GetParam();
    const QString path = Piece(c);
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
    double squaresHead = 0;
    double squaresTail = 0;
    const qint64 edge = std::min<qint64>(4000, frames);
    for (qint64 i = 0; i < edge; ++i) {
        const double head = decoded.samples[static_cast<size_t>(2 * i)] -
                            TestMedia::ToneSample(kFirst + i, 997, c.sampleRate);
        worstHead = std::max(worstHead, std::fabs(head));
        squaresHead += head * head;
        const qint64 t = frames - 1 - i;
        const double tail = decoded.samples[static_cast<size_t>(2 * t)] -
                            TestMedia::ToneSample(kFirst + t, 997, c.sampleRate);
        worstTail = std::max(worstTail, std::fabs(tail));
        squaresTail += tail * tail;
    }
    const double rmsHead = std::sqrt(squaresHead / static_cast<double>(std::max<qint64>(1, edge)));
    const double rmsTail = std::sqrt(squaresTail / static_cast<double>(std::max<qint64>(1, edge)));
    std::printf("%-12s %d Hz: %lld frames, largest difference %.4f at the start, %.4f at the end, "
                "rms %.4f and %.4f\n",
                c.name, c.sampleRate, static_cast<long long>(frames), worstHead, worstTail, rmsHead,
                rmsTail);
    EXPECT_LT(worstHead, c.tolerance);
    EXPECT_LT(worstTail, c.tolerance);
    EXPECT_LT(rmsHead, c.rmsTolerance);
    EXPECT_LT(rmsTail, c.rmsTolerance);
}

// A seek lands on the song's own frame, not on one counted with the delay that was left out.
TEST_P(Trim, SeeksToTheSongsOwnFrame)
{
    const TrimCase& c = GetParam();
    const QString path = Piece(c);
    ASSERT_FALSE(path.isEmpty());
    CDecoderPlugin plugin;
    CAudioFileOpener opener(plugin);
    const std::unique_ptr<IAudioDecoder> decoder = opener.Open(path, nullptr);
    ASSERT_TRUE(decoder);
    constexpr qint64 kTarget = 20011;
    constexpr qint64 kFrames = 2000;
    ASSERT_EQ(decoder->Seek(kTarget), kTarget);
    std::vector<float> block(2 * kFrames);
    ASSERT_EQ(decoder->Read(block.data(), kFrames), kFrames);
    double squares = 0;
    for (qint64 i = 0; i < kFrames; ++i) {
        const double d = block[static_cast<size_t>(2 * i)] -
                         TestMedia::ToneSample(kFirst + kTarget + i, 997, c.sampleRate);
        squares += d * d;
    }
    EXPECT_LT(std::sqrt(squares / kFrames), c.rmsTolerance);
}

// One table row a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Formats, Trim,
    ::testing::Values(TrimCase{"wav", "wav", 44100, 1e-3, 1e-3},
                      TrimCase{"flac", "flac", 44100, 1e-3, 1e-3},
                      TrimCase{"mp3", "mp3", 44100, 0.03, 0.015},
                      TrimCase{"mp3_iTunSMPB", "mp3", 44100, 0.03, 0.015, Trimming::ITunes},
                      TrimCase{"ogg", "ogg", 44100, 0.03, 0.015},
                      TrimCase{"opus", "opus", 48000, 0.04, 0.015},
                      // FFmpeg's AAC encoder leaves a few larger errors in a pure tone.
                      TrimCase{"m4a", "m4a", 44100, 0.065, 0.015},
                      TrimCase{"m4a_iTunSMPB", "m4a", 44100, 0.065, 0.015, Trimming::ITunes}),
    [](const ::testing::TestParamInfo<TrimCase>& param) { return std::string(param.param.name); });
// clang-format on
} // namespace
