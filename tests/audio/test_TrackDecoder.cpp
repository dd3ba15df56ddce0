// A track of an album image plays exactly the image's samples between its bounds, and a seek
// into it gives the samples that decoding the image from its start gives there, whatever the
// codec's seek granularity.
#include "audio/CAudioFileOpener.h"
#include "audio/CDecoderPlugin.h"
#include "audio/CTrackDecoder.h"

#include "support/ChildProcess.h"
#include "support/TestMedia.h"

#include <QDir>
#include <gtest/gtest.h>

#include <vector>

namespace
{

// A sweep, so that no stretch of samples repeats and a misplaced track cannot pass.
QString Image(const QString& suffix)
{
    const QString dir = TestMedia::TempDir();
    const QString wav = QDir(dir).filePath(QStringLiteral("sweep.wav"));
    // The source and the encoded images are made once per temporary directory and then reused by
    // later calls.
    if (!QFile::exists(wav)) {
        // One channel rises from 50 to 9000 Hz while the other falls from 9000 to 50, so swapped
        // channels would show up as well as shifted samples.
        EXPECT_TRUE(ChildProcess::Run(
            QStringLiteral("sox"),
            {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
             QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"),
             wav, QStringLiteral("synth"), QStringLiteral("4"), QStringLiteral("sine"),
             QStringLiteral("50-9000"), QStringLiteral("sine"), QStringLiteral("9000-50")}));
    }
    const QString out = QDir(dir).filePath(QStringLiteral("sweep.") + suffix);
    if (QFile::exists(out))
        return out;
    if (suffix == QLatin1String("flac"))
        EXPECT_TRUE(ChildProcess::Run(QStringLiteral("flac"),
                                      {QStringLiteral("-s"), QStringLiteral("-o"), out, wav}));
    else
        EXPECT_TRUE(ChildProcess::Run(
            QStringLiteral("wavpack"),
            {QStringLiteral("-q"), QStringLiteral("-y"), wav, QStringLiteral("-o"), out}));
    return out;
}

std::vector<float> ReadAll(IAudioDecoder& decoder)
{
    const int channels = decoder.Format().channels;
    std::vector<float> all;
    std::vector<float> block(1000 * static_cast<size_t>(channels));
    // Read counts in frames, not floats, and 0 ends the loop. The last block may be short, so only
    // got * channels values are copied from it.
    while (const std::int64_t got = decoder.Read(block.data(), 1000))
        all.insert(all.end(), block.begin(), block.begin() + got * channels);
    return all;
}

class TrackDecoder : public ::testing::TestWithParam<const char*>
{
protected:
    std::unique_ptr<IAudioDecoder> OpenImage()
    {
        std::unique_ptr<IAudioDecoder> decoder =
            m_opener.Open(Image(QString::fromLatin1(GetParam())), nullptr);
        EXPECT_TRUE(decoder);
        return decoder;
    }

    // Members are constructed in the order they are declared, and the opener's initializer uses
    // the plugin, so the plugin has to stay first.
    CDecoderPlugin m_plugin;
    CAudioFileOpener m_opener{m_plugin};
};

TEST_P(TrackDecoder, PlaysExactlyItsSpanAndSeeksToTheSampleTheImageHasThere)
{
    std::unique_ptr<IAudioDecoder> whole = OpenImage();
    ASSERT_TRUE(whole);
    const std::vector<float> image = ReadAll(*whole);
    const int channels = whole->Format().channels;
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(image.size(), size_t(4 * 44100 * 2));

    // 00:01:37 to 00:02:05 as a sheet writes them, at 44.1 kHz.
    const TrackSpan span{(75 + 37) * 588, (150 + 5) * 588};
    // The bounds are frames 65856 and 91140, the end excluded, which makes 25284 frames. The track
    // gets a freshly opened decoder, because the first one has already been read to its end.
    CTrackDecoder track(OpenImage(), span);
    EXPECT_EQ(track.LengthFrames(), span.end - span.start);
    const std::vector<float> played = ReadAll(track);
    const std::vector<float> expected(image.begin() + span.start * channels,
                                      image.begin() + span.end * channels);
    ASSERT_EQ(played.size(), expected.size());
    EXPECT_TRUE(played == expected);

    // Each seek follows a read to the end of the track, so 0 also tests rewinding. The last target
    // is frame 25277, which leaves 7 frames to play. Positions count from the start of the track,
    // not of the image.
    for (const qint64 at : {qint64(0), qint64(1), qint64(12345), span.end - span.start - 7}) {
        ASSERT_EQ(track.Seek(at), at);
        const std::vector<float> rest = ReadAll(track);
        const std::vector<float> want(image.begin() + (span.start + at) * channels,
                                      image.begin() + span.end * channels);
        ASSERT_EQ(rest.size(), want.size()) << at;
        EXPECT_TRUE(rest == want) << "seek to " << at;
    }
}

TEST_P(TrackDecoder, TheLastTrackEndsWithTheFile)
{
    // An end of -1 stands for the end of the file: starting at 3 s into the 4 s image leaves one
    // second, 44100 frames.
    CTrackDecoder track(OpenImage(), TrackSpan{3 * 44100, -1});
    EXPECT_EQ(track.LengthFrames(), 44100);
    EXPECT_EQ(ReadAll(track).size(), size_t(44100 * 2));
}

// Each value is the file suffix passed to Image(), where anything but "flac" goes to wavpack.
INSTANTIATE_TEST_SUITE_P(Codecs, TrackDecoder, ::testing::Values("flac", "wv"));

} // namespace
