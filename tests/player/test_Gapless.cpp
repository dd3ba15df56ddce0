// Songs that follow each other in the play mode join without a gap: the next one is opened in the
// last seconds of the one playing and its first sample follows that one's last in the same
// stream. Measured at the null output's tap, on a tone cut into pieces at places that are no
// encoder's frame boundary, in real time.
#include "player/CPlayer.h"

#include "AudioTestSupport.h"

#include "audio/CNullOutput.h"
#include "base/PlayMode.h"
#include "support/TempDirTest.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using AudioTest::Recorder;

namespace
{
constexpr int kRate = 44100;
constexpr int kFrequency = 997;
// Where the tone is cut: three songs of about 1.1, 0.9 and 1.3 s.
constexpr qint64 kCuts[] = {0, 48611, 88337, 145000};
// A millisecond of samples.
constexpr qint64 kMs = kRate / 1000;

QStringList Pieces(const QString& suffix)
{
    QStringList paths;
    for (int i = 0; i < 3; ++i)
        paths << TestMedia::TonePiece(suffix, kCuts[i], kCuts[i + 1] - kCuts[i], kFrequency, kRate);
    return paths;
}

struct Heard
{
    qint64 frames = 0;
    // The longest run of samples near zero between the first and the last sound.
    qint64 longestSilence = 0;
    double largestStep = 0;
};

Heard Measure(const std::vector<float>& samples)
{
    Heard heard;
    heard.frames = static_cast<qint64>(samples.size()) / 2;
    qint64 run = 0;
    bool sounded = false;
    for (qint64 i = 0; i < heard.frames; ++i) {
        const float x = samples[static_cast<size_t>(2 * i)];
        if (std::fabs(x) < 0.01f) {
            ++run;
        } else {
            // Silence before the first sound is no gap between songs.
            if (sounded)
                heard.longestSilence = std::max(heard.longestSilence, run);
            sounded = true;
            run = 0;
        }
        if (i > 0)
            heard.largestStep = std::max<double>(
                heard.largestStep, std::fabs(x - samples[static_cast<size_t>(2 * (i - 1))]));
    }
    return heard;
}

// A null output that counts its streams: a song change that opens a new one leaves a gap.
class CountingOutput : public CNullOutput
{
public:
    bool Open(const AudioFormat& format) override
    {
        ++opens;
        return CNullOutput::Open(format);
    }
    std::atomic<int> opens{0};
};

// The largest step between neighbouring samples within the songs themselves, as decoded.
double OwnLargestStep(const QStringList& songs)
{
    double step = 0;
    for (const QString& song : songs) {
        const std::vector<float> samples = AudioTest::DecodeAll(song).samples;
        for (size_t i = 2; i < samples.size(); i += 2)
            step = std::max<double>(step, std::fabs(samples[i] - samples[i - 2]));
    }
    return step;
}

class Gapless : public TempDirTest, public ::testing::WithParamInterface<const char*>
{
protected:
    CountingOutput* output = new CountingOutput;
    CPlayer player{std::unique_ptr<IAudioOutput>(output)};
};

// 顺序 through three songs, then 手动 so that the last one ends the run: at the tap the three
// play as the one tone they were cut from.
TEST_P(Gapless, SongsCutFromOneToneJoinIntoIt)
{
    const QStringList songs = Pieces(QString::fromLatin1(GetParam()));
    for (const QString& song : songs)
        ASSERT_FALSE(song.isEmpty());
    Recorder recorder;
    player.Device().SetSampleTap(recorder.Tap());
    player.SetPaths(CPathList(songs));
    player.SetPlayMode(PlayMode::Sequential);
    player.SetVolume(1000);
    QStringList started;
    QObject::connect(&player, &CPlayer::songStarted, &player, [&] {
        started << player.CurrentPath();
        // The last song: nothing follows it.
        if (player.CurrentPath() == songs.last())
            player.SetPlayMode(PlayMode::Manual);
    });
    player.OpenAndPlay(songs.first());
    TRY_TRUE_WITHIN(!player.Device().IsOpen(), 20000);
    EXPECT_EQ(started, songs);

    const std::vector<float> samples = recorder.Samples();
    const Heard heard = Measure(samples);
    // The tone's own largest step between neighbouring samples; a lost sample doubles it.
    const double toneStep = OwnLargestStep(songs);
    std::printf("%s: %lld frames of %lld, longest silence %lld samples, largest step %.4f "
                "(the tone's %.4f)\n",
                GetParam(), static_cast<long long>(heard.frames), static_cast<long long>(kCuts[3]),
                static_cast<long long>(heard.longestSilence), heard.largestStep, toneStep);
    EXPECT_LE(heard.longestSilence, kMs);
    // Silence throughout would pass the other checks.
    EXPECT_GT(heard.largestStep, toneStep * 0.9);
    EXPECT_LE(heard.largestStep, toneStep + 0.005);
    // One stream throughout: no song change reopened it.
    EXPECT_EQ(output->opens, 1);
    EXPECT_NEAR(static_cast<double>(heard.frames), static_cast<double>(kCuts[3]),
                static_cast<double>(kMs));
    // Sample for sample the tone: none lost, none twice.
    double worst = 0;
    for (qint64 i = 0; i < std::min<qint64>(heard.frames, kCuts[3]); ++i)
        worst = std::max(worst, std::fabs(samples[static_cast<size_t>(2 * i)] -
                                          TestMedia::ToneSample(i, kFrequency, kRate)));
    EXPECT_LT(worst, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Formats, Gapless, ::testing::Values("mp3", "flac", "ogg"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });
} // namespace
