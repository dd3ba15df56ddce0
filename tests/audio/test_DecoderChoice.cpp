// Which decoder a file goes to is decided by the bytes of its data, after any ID3v2 tag: taggers
// put such a tag in front of Musepack, FLAC and WavPack as readily as of MP3, and a file with
// another format's mark after the tag must not go to the MPEG decoder, which finds frames in
// almost anything.

#include "AudioTestSupport.h"

#include "audio/CAudioFileOpener.h"
#include "audio/CDecoderPlugin.h"
#include "audio/CMpg123Decoder.h"
#include "support/TempDirTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// An ID3v2.3 tag holding one title frame, `padding` zero bytes counted in its size.
QByteArray Id3v2(int padding = 0)
{
    const QByteArray frame = QByteArray("TIT2\0\0\0\x06\0\0\0Title", 16);
    const int size = static_cast<int>(frame.size()) + padding;
    QByteArray tag("ID3\x03\0\0", 6);
    for (int shift : {21, 14, 7, 0})
        tag += static_cast<char>((size >> shift) & 0x7F);
    return tag + frame + QByteArray(padding, '\0');
}

// MPEG frames with no tag or header of their own: what the MPEG decoder would take.
QByteArray BareMpegFrames()
{
    const QString path = AudioTest::MakeMedia(
        QStringLiteral("bare_frames.mp3"), QStringLiteral("sine=frequency=440:duration=1"),
        {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"),
         QStringLiteral("libmp3lame"), QStringLiteral("-write_xing"), QStringLiteral("0"),
         QStringLiteral("-id3v2_version"), QStringLiteral("0")});
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ChoiceCase
{
    const char* name;
    // What follows the tag (before the MPEG frames).
    QByteArray afterTag;
    bool tags; // two tags in a row instead of one
    bool mpeg; // the MPEG decoder is the right one
};

class DecoderChoice : public TempDirTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(DecoderChoice, FollowsTheBytesAfterTheTag)
{
    const ChoiceCase& c = GetParam();
    const QByteArray frames = BareMpegFrames();
    ASSERT_FALSE(frames.isEmpty());
    const QByteArray tags = c.tags ? Id3v2() + Id3v2(32) : Id3v2();
    const QString path = Write(QStringLiteral("song.bin"), tags + c.afterTag + frames);

    CDecoderPlugin plugin;
    CAudioFileOpener opener(plugin);
    CAudioError error;
    const std::unique_ptr<IAudioDecoder> decoder = opener.Open(path, &error);
    const bool tookMpeg = dynamic_cast<CMpg123Decoder*>(decoder.get()) != nullptr;
    EXPECT_EQ(tookMpeg, c.mpeg) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, DecoderChoice,
    ::testing::Values(ChoiceCase{"frames", QByteArray(), false, true},
                      ChoiceCase{"padding_then_frames", QByteArray(200, '\0'), false, true},
                      ChoiceCase{"two_tags_then_frames", QByteArray(), true, true},
                      ChoiceCase{"musepack_sv7", QByteArray("MP+\x17", 4), false, false},
                      ChoiceCase{"musepack_sv8", QByteArray("MPCKSH", 6), false, false},
                      ChoiceCase{"two_tags_then_musepack", QByteArray("MP+\x17", 4), true, false},
                      ChoiceCase{"flac", QByteArray("fLaC\0\0\0\x22", 8), false, false},
                      ChoiceCase{"wavpack", QByteArray("wvpk", 4), false, false},
                      ChoiceCase{"monkeys_audio", QByteArray("MAC \x96\x0f", 6), false, false},
                      ChoiceCase{"tta", QByteArray("TTA1", 4), false, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// A WAV file whose format chunk names the coding `tag`, followed by `data`.
QByteArray Wav(quint16 tag, int blockAlign, const QByteArray& data)
{
    const auto le = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        return out;
    };
    const QByteArray format = le(tag, 2) + le(2, 2) + le(44100, 4) + le(16000, 4) +
                              le(static_cast<quint32>(blockAlign), 2) + le(16, 2) + le(0, 2);
    const QByteArray body = QByteArray("WAVEfmt ") + le(static_cast<quint32>(format.size()), 4) +
                            format + QByteArray("data") + le(static_cast<quint32>(data.size()), 4) +
                            data;
    return QByteArray("RIFF") + le(static_cast<quint32>(body.size()), 4) + body;
}

QByteArray Noise(int bytes)
{
    QByteArray out;
    quint32 state = 12345;
    for (int i = 0; i < bytes; ++i) {
        state = state * 1103515245u + 12345u;
        out += static_cast<char>(state >> 24);
    }
    return out;
}

struct RefusalCase
{
    const char* name;
    QByteArray bytes;
    CAudioError::Cause cause;
};

class Refusals : public TempDirTest, public ::testing::WithParamInterface<RefusalCase>
{
};

// A file whose format is known but whose coding is not is told apart from one that is no
// known format at all, so that the user learns which of the two it is.
TEST_P(Refusals, SayWhetherTheFormatOrOnlyItsCodingIsUnknown)
{
    const RefusalCase& c = GetParam();
    const QString path = Write(QStringLiteral("song.bin"), c.bytes);
    CDecoderPlugin plugin;
    CAudioFileOpener opener(plugin);
    CAudioError error;
    EXPECT_EQ(opener.Open(path, &error), nullptr);
    EXPECT_EQ(error.cause, c.cause) << error;
    if (c.cause == CAudioError::Cause::UnsupportedCoding) {
        EXPECT_FALSE(error.detail.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Refusals,
    ::testing::Values(
        RefusalCase{"coding_without_decoder", Wav(0x7777, 4, Noise(64000)),
                    CAudioError::Cause::UnsupportedCoding},
        // WMA Pro without the setup it needs: the decoder cannot start.
        RefusalCase{"decoder_that_cannot_start", Wav(0x0162, 2048, Noise(64000)),
                    CAudioError::Cause::UnsupportedCoding},
        // AAC whose every frame the decoder refuses, as FFmpeg refuses some TAK files.
        RefusalCase{"frames_the_decoder_refuses", Wav(0x00FF, 1024, Noise(64000)),
                    CAudioError::Cause::UnsupportedCoding},
        RefusalCase{"no_format_at_all", Noise(64000), CAudioError::Cause::UnknownFormat}),
    [](const ::testing::TestParamInfo<RefusalCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

// The real thing: Musepack behind a tag opens, through FFmpeg, with its whole length.
TEST_F(DecoderChoice, MusepackBehindATagPlaysWhole)
{
    const QString wav = AudioTest::MakeMedia(QStringLiteral("tone_for_musepack.wav"),
                                             QStringLiteral("sine=frequency=440:duration=2"),
                                             {QStringLiteral("-ac"), QStringLiteral("2")});
    const QString mpc = QDir(TestMedia::TempDir()).filePath(QStringLiteral("tone.mpc"));
    ASSERT_TRUE(
        ChildProcess::Run(QStringLiteral("mpcenc"),
                          {QStringLiteral("--silent"), QStringLiteral("--overwrite"), wav, mpc}));
    const QString path = Write(QStringLiteral("tagged.mpc"), Id3v2(64) + Contents(mpc));

    CDecoderPlugin plugin;
    CAudioFileOpener opener(plugin);
    CAudioError error;
    const std::unique_ptr<IAudioDecoder> decoder = opener.Open(path, &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(dynamic_cast<CMpg123Decoder*>(decoder.get()), nullptr);
    const int channels = decoder->Format().channels;
    std::vector<float> block(4096 * static_cast<size_t>(channels));
    std::int64_t frames = 0;
    while (const std::int64_t got = decoder->Read(block.data(), 4096))
        frames += got;
    EXPECT_NEAR(static_cast<double>(frames) / decoder->Format().sampleRate, 2.0, 0.1);
}
} // namespace

namespace
{
// DSD comes out of FFmpeg at an eighth of its bit rate (352.8 kHz for DSD64), a rate few sound
// servers take; it plays as PCM at 88.2 kHz, all of it.
TEST_F(DecoderChoice, DsdPlaysAsPcmAtARateTheSoundServerTakes)
{
    const QString dir = TestMedia::TempDir();
    const QString dsf = QDir(dir).filePath(QStringLiteral("dsd64.dsf"));
    const QString dff = QDir(dir).filePath(QStringLiteral("dsd64.dff"));
    const QString wv = QDir(dir).filePath(QStringLiteral("dsd64.wv"));
    ASSERT_TRUE(ChildProcess::Run(QStringLiteral(SONVIRA_MAKE_DSD), {dsf}));
    ASSERT_TRUE(ChildProcess::Run(QStringLiteral(SONVIRA_MAKE_DSD), {dff}));
    ASSERT_TRUE(
        ChildProcess::Run(QStringLiteral("wavpack"), {QStringLiteral("-q"), QStringLiteral("-y"),
                                                      dsf, QStringLiteral("-o"), wv}));
    for (const QString& path : {dsf, dff, wv}) {
        CDecoderPlugin plugin;
        CAudioFileOpener opener(plugin);
        CAudioError error;
        const std::unique_ptr<IAudioDecoder> decoder = opener.Open(path, &error);
        ASSERT_TRUE(decoder) << error;
        EXPECT_EQ(decoder->Format().sampleRate, 88200) << path.toStdString();
        EXPECT_EQ(decoder->Format().channels, 2);
        std::vector<float> block(4096 * 2);
        std::int64_t frames = 0;
        while (const std::int64_t got = decoder->Read(block.data(), 4096))
            frames += got;
        EXPECT_NEAR(static_cast<double>(frames) / 88200, 3.0, 0.05) << path.toStdString();
        EXPECT_NEAR(static_cast<double>(decoder->LengthFrames()) / 88200, 3.0, 0.05);
    }
}
} // namespace
