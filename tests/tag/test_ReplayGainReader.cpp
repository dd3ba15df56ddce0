/*
 * Checks that CReplayGainReader gets the expected gains and peaks, within a small tolerance, out
 * of the differing tags of several audio formats. Each table row names a prepared song; Read is
 * run on it, and four optional values and the album name are compared. Two further tests cover a
 * path with no file, through ReadWithin and its time limit, and the number parsing on its own.
 */
#include "tag/CReplayGainReader.h"

#include "support/TestMedia.h"

#include <QDir>

#include <gtest/gtest.h>

namespace
{
struct TagCase
{
    const char* file;
    ReplayGainTags gains;
    const char* album;
};

void PrintTo(const TagCase& tagCase, std::ostream* out)
{
    *out << tagCase.file;
}

// What each kind of tag holds, as make_replaygain.py wrote it.
const TagCase kCases[] = {
    {"txxx.mp3", {-6.02, 0.5, -3.5, 0.8}, "Album"},
    // RVA2 keeps the gain in 1/512 dB and the peak in 16 bits.
    {"rva2.mp3", {-6.02, 0.5, -3.5, 0.8}, ""},
    {"ape.mp3", {-6.02, 0.5, -3.5, 0.8}, ""},
    {"vorbis.flac", {-6.02, 0.5, -3.5, 0.8}, "Album"},
    {"vorbis.ogg", {-6.02, 0.5, -3.5, 0.8}, ""},
    // Opus: against -18 LUFS as ReplayGain, to 1/256 dB; no peaks.
    {"r128.opus", {-6.02, std::nullopt, -3.5, std::nullopt}, ""},
    {"none.flac", {}, ""},
};

void ExpectNear(const std::optional<double>& actual, const std::optional<double>& expected,
                const char* what)
{
    // Leaves only this helper on failure, so the caller still compares the remaining values. Two
    // absent values agree and need no further check.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        // Wide enough for the rounding of stored steps: -6.02 dB in steps of 1/256 dB is
        // -1541/256, about -6.0195, which is 0.0005 off.
        EXPECT_NEAR(*actual, *expected, 0.005) << what;
    }
}

class ReplayGainTagTest : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(ReplayGainTagTest, ReadsTheGainsAndPeaks)
{
    // With an empty path QDir would look in the current directory, so the test stops here instead.
    ASSERT_FALSE(TestMedia::ReplayGainSongs().isEmpty());
    const TagCase& tagCase = GetParam();
    const CReplayGainReader::Result result = CReplayGainReader::Read(
        QDir(TestMedia::ReplayGainSongs()).filePath(QString::fromLatin1(tagCase.file)));
    ExpectNear(result.gains.trackGainDb, tagCase.gains.trackGainDb, "track gain");
    ExpectNear(result.gains.trackPeak, tagCase.gains.trackPeak, "track peak");
    ExpectNear(result.gains.albumGainDb, tagCase.gains.albumGainDb, "album gain");
    ExpectNear(result.gains.albumPeak, tagCase.gains.albumPeak, "album peak");
    EXPECT_EQ(result.album, QString::fromLatin1(tagCase.album));
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfTag, ReplayGainTagTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TagCase>& param) {
                             std::string name = param.param.file;
                             // Test names allow no dots: txxx.mp3 becomes txxx_mp3. The extension
                             // stays, since vorbis.flac and vorbis.ogg differ only there.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(ReplayGainReader, MissingFileGivesNothing)
{
    const auto result = CReplayGainReader::ReadWithin(QStringLiteral("/nonexistent/a.mp3"),
                                                      std::chrono::milliseconds(2000));
    EXPECT_EQ(result.gains, ReplayGainTags{});
}

TEST(ReplayGainReader, ParsesTheNumbersTaggersWrite)
{
    // A comma also serves as decimal point, and text without a number gives no value rather than
    // 0, which would pass for a real gain.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"-6.02 dB", -6.02}, {"+3.5 dB", 3.5},     {"  0.988", 0.988}, {"-7,25 dB", -7.25},
        {"12", 12.0},        {"dB", std::nullopt}, {"", std::nullopt}, {"n/a", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CReplayGainReader::ParseNumber(QString::fromLatin1(text)), expected) << text;
}
} // namespace
