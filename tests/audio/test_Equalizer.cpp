/*
 * Plays generated tones through CMci into a CNullOutput and compares the samples that reach the
 * tap with the gains that were set. The tests advance playback by calling Run on a stepped clock.
 * Measure plays a sweep with one tone per band, flat and then shaped, and turns the ratio of the
 * two amplitudes at each centre into dB. Separate tests cover a change during playback and the
 * parsing of preset files.
 */
#include "AudioTestSupport.h"
#include "CSteppedClock.h"

#include "audio/CEqfFile.h"
#include "audio/CEqualizer.h"
#include "audio/CEqualizerPresets.h"
#include "audio/CMci.h"
#include "audio/CNullOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

using Ms = CSteppedClock::Ms;

namespace
{
constexpr int kRate = 44100;
// Each band centre's tone lasts this long in the sweep; the amplitude is read in its middle,
// once the filters have settled.
constexpr double kToneSeconds = 0.6;
// Reading covers 0.25 s to 0.55 s of each 0.6 s tone and so stops 0.05 s before the next one; the
// two values together must stay below kToneSeconds.
constexpr double kSettleSeconds = 0.25;
constexpr double kReadSeconds = 0.3;

// Every sample handed to the output, first channel only.
class Recorder
{
public:
    SampleTap Tap()
    {
        return [this](const float* samples, qint64 frames, const AudioFormat& format) {
            std::lock_guard lock(m_mutex);
            for (qint64 i = 0; i < frames; ++i)
                m_samples.push_back(samples[i * format.channels]);
        };
    }
    std::vector<float> Samples() const
    {
        std::lock_guard lock(m_mutex);
        return m_samples;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<float> m_samples;
};

// The ten band centres one after another, a stereo WAV.
QString Sweep()
{
    QString expression;
    for (int band = 0; band < EqualizerSettings::kBandCount; ++band) {
        // Each term is a sine gated to its own slot: band 1 sounds while 0.6 <= t < 1.2. The
        // commas are escaped because FFmpeg's filter syntax would otherwise read them as
        // separators between filters.
        expression += QStringLiteral("%1gte(t\\,%2)*lt(t\\,%3)*sin(2*PI*%4*t)")
                          .arg(band == 0 ? QString() : QStringLiteral("+"))
                          .arg(band * kToneSeconds)
                          .arg((band + 1) * kToneSeconds)
                          .arg(EqualizerSettings::kCentresHz[band]);
    }
    return AudioTest::MakeMedia(QStringLiteral("sweep.wav"),
                                QStringLiteral("aevalsrc=0.1*(%1):s=%2:d=%3")
                                    .arg(expression)
                                    .arg(kRate)
                                    .arg(EqualizerSettings::kBandCount * kToneSeconds),
                                {QStringLiteral("-ac"), QStringLiteral("2")});
}

// The amplitude of the tone of `hz` in samples[from...], over whole periods.
double Amplitude(const std::vector<float>& samples, qint64 from, double hz)
{
    // For 1000 Hz this is 300 periods, or 300 * 44100 / 1000 = 13230 frames. Below about 3.4 Hz no
    // whole period fits and the count would be 0.
    const double periods = std::floor(kReadSeconds * hz);
    const qint64 count = std::llround(periods * kRate / hz);
    double in = 0.0;
    double quadrature = 0.0;
    for (qint64 i = 0; i < count && from + i < static_cast<qint64>(samples.size()); ++i) {
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        in += samples[from + i] * std::sin(phase);
        quadrature += samples[from + i] * std::cos(phase);
    }
    // Summing against both sine and cosine makes the result independent of the tone's phase, which
    // filters shift. A sine of amplitude A sums to A * count / 2 against its own phase, hence the
    // factor 2.
    return 2.0 * std::hypot(in, quadrature) / static_cast<double>(count);
}

class EqualizerTest : public ::testing::Test
{
protected:
    // Plays the sweep through the null output with the given equalizer; what came out.
    std::vector<float> Play(const EqualizerSettings& settings)
    {
        const auto clock = std::make_shared<CSteppedClock>();
        CMci mci(std::make_unique<CNullOutput>(clock));
        Recorder recorder;
        mci.SetSampleTap(recorder.Tap());
        mci.SetEqualizer(settings);
        EXPECT_TRUE(mci.Open(Sweep()));
        mci.Play();
        EXPECT_TRUE(clock->Run(Ms(10000), [&] { return mci.IsAtEnd(); }));
        return recorder.Samples();
    }

    // The gain in dB at each band centre, measured against the sweep played flat.
    std::array<double, EqualizerSettings::kBandCount> Measure(const EqualizerSettings& settings)
    {
        // GoogleTest builds a new fixture for each test, so the flat sweep is played once per
        // test, however many settings are measured.
        if (m_flat.empty())
            m_flat = Play(EqualizerSettings{});
        const std::vector<float> shaped = Play(settings);
        std::array<double, EqualizerSettings::kBandCount> gains{};
        for (int band = 0; band < EqualizerSettings::kBandCount; ++band) {
            // Band 5 is read from frame (5 * 0.6 + 0.25) * 44100 = 143325 in both recordings. If
            // the shaped tone has half the flat amplitude there, the gain is -6.02 dB.
            const qint64 from = std::llround((band * kToneSeconds + kSettleSeconds) * kRate);
            const double hz = EqualizerSettings::kCentresHz[band];
            gains[band] =
                20.0 * std::log10(Amplitude(shaped, from, hz) / Amplitude(m_flat, from, hz));
        }
        return gains;
    }

    std::vector<float> m_flat;
};

TEST_F(EqualizerTest, EveryPresetMeetsItsDesignAtTheBandCentres)
{
    for (const EqualizerPreset& preset : CEqualizerPresets::All()) {
        EqualizerSettings settings;
        settings.enabled = true;
        CEqualizerPresets::Apply(preset, &settings);
        const auto measured = Measure(settings);
        for (int band = 0; band < EqualizerSettings::kBandCount; ++band)
            EXPECT_NEAR(measured[band], preset.preampDb + preset.gainsDb[band], 0.5)
                << preset.name.toStdString() << " at " << EqualizerSettings::kCentresHz[band]
                << " Hz";
    }
}

TEST_F(EqualizerTest, OneBandAtItsLimitsLeavesTheFarBandsAlone)
{
    // A band alone at +12 or -12 dB: the cascade's correction must not spill onto bands far off.
    for (const float gain : {EqualizerSettings::kMaxGainDb, -EqualizerSettings::kMaxGainDb}) {
        EqualizerSettings settings;
        settings.enabled = true;
        settings.gainsDb[5] = gain;
        const auto measured = Measure(settings);
        EXPECT_NEAR(measured[5], gain, 0.5);
        // These bands are at least three steps from band 5. Bands 3, 4, 6 and 7 go unchecked,
        // since the slope of a lone band may reach them.
        for (const int far : {0, 1, 2, 8, 9})
            EXPECT_NEAR(measured[far], 0.0, 0.5) << EqualizerSettings::kCentresHz[far] << " Hz";
    }
}

TEST_F(EqualizerTest, TurnedOffTheSamplesPassUntouched)
{
    // enabled keeps its default here. Applied, these values would lift the sweep by 9 - 6 = 3 dB;
    // the comparison below is exact, without a tolerance.
    EqualizerSettings off;
    off.preampDb = -6.0f;
    off.gainsDb.fill(9.0f);
    const std::vector<float> flat = Play(EqualizerSettings{});
    EXPECT_EQ(Play(off), flat);
}

TEST(EqualizerChange, IsHeardWithinATenthOfASecond)
{
    const QString tone = TestMedia::Tone(QStringLiteral("wav"), 3.0, 1000);
    const auto clock = std::make_shared<CSteppedClock>();
    CMci mci(std::make_unique<CNullOutput>(clock));
    AudioTest::SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    ASSERT_TRUE(mci.Open(tone));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(300)));
    const float before = probe.LastPeak();
    ASSERT_GT(before, 0.05f);

    EqualizerSettings cut;
    cut.enabled = true;
    cut.gainsDb[5] = -12.0f;
    mci.SetEqualizer(cut);
    ASSERT_TRUE(clock->Run(Ms(100)));
    // 300 ms and then 100 ms: the position must run on through the change without a jump or
    // restart.
    const qint64 heard = mci.GetStatus(CMci::MCI_STATUS_POSITION);
    EXPECT_NEAR(heard, 400, 5);
    // -12 dB is a quarter of the amplitude.
    EXPECT_NEAR(probe.LastPeak() / before, 0.25, 0.03);
}

TEST(EqfFile, ReadsWinampPresetFiles)
{
    QByteArray file("Winamp EQ library file v1.1\x1a!--", 31);
    const auto entry = [](const QByteArray& name, std::array<unsigned char, 11> values) {
        // A record is 268 bytes: the name padded with zeros to 257, ten band values, and the
        // preamp last.
        QByteArray bytes = name;
        bytes.resize(257, '\0');
        for (unsigned char value : values)
            bytes.append(static_cast<char>(value));
        return bytes;
    };
    file += entry("Rock", {0, 63, 16, 47, 31, 32, 8, 55, 1, 62, 40});
    file += entry("Second", {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32});
    const QList<EqualizerPreset> presets = CEqfFile::Parse(file);
    ASSERT_EQ(presets.size(), 2);
    EXPECT_EQ(presets[0].name, QStringLiteral("Rock"));
    // Stored values run downwards, from 0 for +12 dB to 63 for -12 dB. The expected numbers follow
    // 12 - value * 24 / 63, rounded to a tenth: 16 gives 12 - 6.095 = 5.9, and the preamp's 40
    // gives 12 - 15.238 = -3.2.
    const std::array<float, 10> rock = {12.0f, -12.0f, 5.9f,  -5.9f, 0.2f,
                                        -0.2f, 9.0f,   -9.0f, 11.6f, -11.6f};
    for (int band = 0; band < 10; ++band)
        EXPECT_FLOAT_EQ(presets[0].gainsDb[band], rock[band]) << band;
    EXPECT_FLOAT_EQ(presets[0].preampDb, -3.2f);
    EXPECT_EQ(presets[1].name, QStringLiteral("Second"));

    // Cut short: the whole entries only; another file: nothing.
    EXPECT_EQ(CEqfFile::Parse(file.first(file.size() - 1)).size(), 1);
    EXPECT_TRUE(CEqfFile::Parse(QByteArray("Winamp EQ library file v1.0\x1a!--", 31)).isEmpty());
    EXPECT_TRUE(CEqfFile::Parse(QByteArray()).isEmpty());
}
} // namespace
