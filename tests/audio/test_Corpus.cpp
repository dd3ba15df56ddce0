// The odd files real collections hold (made by make_corpus.sh), each opened, measured, played to
// its end and seeked in through the real engine with the null output. Prints a table of what it
// found.

#include "AudioTestSupport.h"
#include "CSteppedClock.h"

#include "audio/CAudioFileOpener.h"
#include "audio/CDecoderPlugin.h"
#include "audio/CMci.h"
#include "audio/CNullOutput.h"
#include "base/FileName.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unistd.h>
#include <vector>

using AudioTest::DecodeAll;
using AudioTest::Decoded;
using AudioTest::Recorder;
using AudioTest::WaitUntil;

namespace
{
// Every song holds the same signal: a tone with a silent gap around this second.
constexpr double kGapCentre = 1.8;
constexpr double kGapSeconds = 0.1;
// Below this a sample counts as silent (the tone peaks at 0.5; 8-bit steps are 0.008).
constexpr float kSilent = 0.05f;

enum class Expect {
    Plays,
    Fails,
};

struct CorpusFile
{
    const char* name; // file name in the corpus; the GBK one is spelled as escaped bytes
    Expect expect;
    CAudioError::Cause cause; // why a file that fails is refused
    double seconds; // what the file holds, give or take a codec's delay and padding; 0: unknown
    double gap = kGapCentre;     // where the silent gap is, in seconds from the start
    double seekTolerance = 0.05; // how far from its target a seek may land, in seconds
};

const CorpusFile kCorpus[] = {
    {"mp3_vbr_noheader.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_vbr_xing.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_cut.mp3", Expect::Plays, CAudioError::Cause::None, 0.0},
    {"mp3_cover_500k.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_id3v22.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_id3v23_ext_unsync.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_id3v24_ext_unsync.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_apev2_id3v1.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_leading_junk.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_mpeg2_22k.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_mpeg25_11k.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp3_mono_8k.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"wav_u8.wav", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"wav_sox_u8.wav", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"wav_alaw.wav", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"wav_float64.wav", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"wav_rf64.wav", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"wav_data_size0.wav", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"wma_v2.wma", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"flac_24bit.flac", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"ogg_vorbis.ogg", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"opus.opus", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"m4a_aac.m4a", Expect::Plays, CAudioError::Cause::None, 3.0},
    // The other formats the engine plays.
    {"wavpack.wv", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"wavpack_dsd.wv", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"tta.tta", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"musepack_sv8.mpc", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"aiff.aiff", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"aif_24bit.aif", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"aifc_alaw.aifc", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"dsd64.dsf", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"dsd64.dff", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp2.mp2", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"speex.spx", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"ogg_flac.oga", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp4_aac.mp4", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"m4b_aac.m4b", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"mp4_video_aac.mp4", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"w64.w64", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"caf_alac.caf", Expect::Plays, CAudioError::Cause::None, 3.0},
    {"au.au", Expect::Plays, CAudioError::Cause::None, 3.0},
    // Faults found on real files.
    {"mp3_joined.mp3", Expect::Plays, CAudioError::Cause::None, 3.5, 2.3},
    {"musepack_id3v2.mpc", Expect::Plays, CAudioError::Cause::None, 3.0},
    // FFmpeg times a WMA frame by the packet it starts in: 5 s in, a seek lands two frames
    // (93 ms) late.
    {"wma_cut.wma", Expect::Plays, CAudioError::Cause::None, 10.0, 5.4, 0.1},
    {"empty.mp3", Expect::Fails, CAudioError::Cause::Empty, 0.0},
    {"notes_text.mp3", Expect::Fails, CAudioError::Cause::UnknownFormat, 0.0},
    {"\xc7\xe0\xbb\xa8\xb4\xc9.mp3", Expect::Plays, CAudioError::Cause::None, 3.0},
};

// One line of the table printed at the end.
struct Row
{
    std::string file;
    std::string outcome;
    double lengthAtOpen = -1;
    double length = -1;
    double decoded = -1;
    double seekError = -1;
};

std::mutex g_rowsMutex;
std::vector<Row>& Rows()
{
    static std::vector<Row> rows;
    return rows;
}

// Middle of the longest run of silent frames between `from` and `to` seconds, in seconds from
// the first frame given; -1 when there is none of at least half the gap's length. The bounds
// keep out the codecs' silent delay at the start and padding at the end.
double GapCentre(const std::vector<float>& samples, int channels, int rate, double from, double to)
{
    const qint64 frames =
        std::min(static_cast<qint64>(samples.size()) / channels, static_cast<qint64>(to * rate));
    qint64 bestStart = 0;
    qint64 bestLength = 0;
    qint64 runStart = -1;
    for (qint64 f = static_cast<qint64>(from * rate); f <= frames; ++f) {
        bool silent = f < frames;
        for (int c = 0; silent && c < channels; ++c)
            silent = std::fabs(samples[static_cast<size_t>(f * channels + c)]) < kSilent;
        if (silent && runStart < 0)
            runStart = f;
        if (!silent && runStart >= 0) {
            if (f - runStart > bestLength) {
                bestStart = runStart;
                bestLength = f - runStart;
            }
            runStart = -1;
        }
    }
    if (bestLength < static_cast<qint64>(kGapSeconds / 2 * rate))
        return -1;
    return (static_cast<double>(bestStart) + static_cast<double>(bestLength) / 2) / rate;
}

class CorpusTest : public ::testing::TestWithParam<CorpusFile>
{
public:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_made =
            ChildProcess::Run(QStringLiteral("bash"),
                              {QStringLiteral(SONVIRA_SOURCE_DIR "/tests/audio/make_corpus.sh"),
                               s_dir->path(), QStringLiteral(SONVIRA_MAKE_DSD)});
    }
    static void TearDownTestSuite()
    {
        std::printf("\n%-28s %-10s %9s %9s %9s %9s\n", "file", "outcome", "at open", "length",
                    "decoded", "seek err");
        for (const Row& row : Rows()) {
            auto seconds = [](double value) {
                return value < 0 ? std::string("-") : QString::number(value, 'f', 3).toStdString();
            };
            auto ms = [](double value) {
                return value < 0 ? std::string("-")
                                 : QString::number(value * 1000, 'f', 1).toStdString() + " ms";
            };
            std::printf("%-28s %-10s %9s %9s %9s %9s\n", row.file.c_str(), row.outcome.c_str(),
                        seconds(row.lengthAtOpen).c_str(), seconds(row.length).c_str(),
                        seconds(row.decoded).c_str(), ms(row.seekError).c_str());
        }
        std::fflush(stdout);
        // By their bytes: QDir cannot name the file whose name is not UTF-8 to remove it.
        for (const CorpusFile& file : kCorpus)
            ::unlink((QFile::encodeName(s_dir->path()) + '/' + QByteArray(file.name)).constData());
        s_dir.reset();
    }

protected:
    static QString PathOf(const CorpusFile& file)
    {
        // The name's own bytes, whatever their encoding.
        return FileName::Decode(FileName::Encode(s_dir->path()) + '/' + QByteArray(file.name));
    }
    static void AddRow(Row row)
    {
        std::lock_guard lock(g_rowsMutex);
        Rows().push_back(std::move(row));
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline bool s_made = false;
};

std::string Printable(const char* name)
{
    const QByteArray bytes(name);
    const QString text = QString::fromUtf8(bytes);
    return text.contains(QChar::ReplacementCharacter) ? "(GBK) " + bytes.toHex(' ').toStdString()
                                                      : text.toStdString();
}

TEST_P(CorpusTest, OpensMeasuresPlaysAndSeeks)
{
    ASSERT_TRUE(s_made) << "make_corpus.sh failed";
    const CorpusFile& file = GetParam();
    const QString path = PathOf(file);
    Row row;
    row.file = Printable(file.name);

    // Played on a clock the test steps: each file plays as fast as it decodes.
    const auto clock = std::make_shared<CSteppedClock>();
    CMci mci(std::make_unique<CNullOutput>(clock));
    Recorder recorder;
    mci.SetSampleTap(recorder.Tap());
    CAudioError error;
    const bool opened = mci.Open(path, &error);

    if (file.expect == Expect::Fails) {
        row.outcome = "refused";
        AddRow(row);
        EXPECT_FALSE(opened);
        EXPECT_EQ(error.cause, file.cause) << error;
        EXPECT_EQ(error.path, path);
        return;
    }
    ASSERT_TRUE(opened) << error;
    row.outcome = "plays";

    const Decoded decoded = DecodeAll(path);
    ASSERT_TRUE(decoded.format.IsValid());
    row.decoded = decoded.Seconds();
    if (file.seconds > 0) {
        EXPECT_NEAR(row.decoded, file.seconds, 0.2) << "the decoder lost or invented sound";
    }
    const double decodedGap = GapCentre(decoded.samples, decoded.format.channels,
                                        decoded.format.sampleRate, file.gap - 0.8, file.gap + 0.7);
    const double lengthRule = std::max(0.01 * row.decoded, 0.05);
    row.lengthAtOpen = mci.GetStatus(CMci::MCI_STATUS_LENGTH) / 1000.0;

    // Seek to the middle before playing, so every sample the output gets comes after the seek.
    const quint32 middleMs = static_cast<quint32>(row.decoded * 500);
    mci.Seek(middleMs);
    mci.Play();
    // Held just after the sound started, the decoder cannot reach the end of the data (the
    // output takes no more than its short buffer), so the length found now comes from the
    // file's header or from the pass over the file, not from having played it all.
    mci.Pause();
    auto lengthNow = [&] { return mci.GetStatus(CMci::MCI_STATUS_LENGTH) / 1000.0; };
    const bool lengthSettled =
        WaitUntil([&] { return std::fabs(lengthNow() - row.decoded) <= lengthRule; }, 3000);
    row.length = lengthNow();
    mci.Resume();

    // The position never passes the length on the way to the end, looked at after every step
    // of the output's clock.
    bool positionWithinLength = true;
    const bool ended =
        clock->Run(CSteppedClock::Ms(static_cast<int>(row.decoded * 1000) + 10000),
                   [&] {
                       const quint32 length = mci.GetStatus(CMci::MCI_STATUS_LENGTH);
                       const quint32 position = mci.GetStatus(CMci::MCI_STATUS_POSITION);
                       positionWithinLength = positionWithinLength && position <= length;
                       return mci.IsAtEnd();
                   }) &&
        mci.IsAtEnd();

    const AudioFormat heard = recorder.Format();
    if (decodedGap > 0 && heard.IsValid()) {
        const double heardGap =
            GapCentre(recorder.Samples(), heard.channels, heard.sampleRate, 0.0, 1.0);
        if (heardGap > 0)
            row.seekError = std::fabs(middleMs / 1000.0 + heardGap - decodedGap);
    }
    AddRow(row);

    EXPECT_TRUE(ended) << "did not play to its end";
    EXPECT_TRUE(lengthSettled) << "length " << row.length << " s, decoded " << row.decoded << " s";
    EXPECT_TRUE(positionWithinLength);
    EXPECT_EQ(mci.GetStatus(CMci::MCI_STATUS_POSITION), mci.GetStatus(CMci::MCI_STATUS_LENGTH));
    ASSERT_GT(decodedGap, 0) << "the silent gap is not in the decoded sound";
    ASSERT_GE(row.seekError, 0) << "the silent gap was not heard after the seek";
    EXPECT_LE(row.seekError, file.seekTolerance);
    EXPECT_NEAR(decodedGap, file.gap, 0.2);
}

std::string RowName(const ::testing::TestParamInfo<CorpusFile>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    if (static_cast<unsigned char>(info.param.name[0]) >= 0x80)
        name = "gbk_name_mp3";
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest, ::testing::ValuesIn(kCorpus), RowName);
} // namespace
