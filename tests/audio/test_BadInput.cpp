/*
 * Checks how CMci treats files it must refuse and damaged files it must still play, on the null
 * output and so without a sound server. Two tables drive most of it: a row's function builds a
 * file or just a path in a fresh temporary folder, and one shared test body opens it and compares
 * the outcome with the row. The other tests cover folding six channels to stereo, deleting a file
 * in mid-play and quick runs of commands. All but the six-channel test end with
 * ExpectNextOpenWorks on the same CMci, since a failure must not spoil the device. Time is real
 * here, so positions are compared with tolerances.
 */
#include "AudioTestSupport.h"

#include "audio/CMci.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using AudioTest::SampleProbe;
using Cause = CAudioError::Cause;
using AudioTest::WaitUntil;

namespace
{
constexpr int kLength = CMci::MCI_STATUS_LENGTH;
constexpr int kPosition = CMci::MCI_STATUS_POSITION;

// Drops the calling thread's power to read files regardless of their permissions (root has it),
// so an unreadable file is unreadable for this test whoever runs it.
class ScopedNoFileOverride
{
public:
    // Pid 0 means the calling thread, and version 3 of the interface passes its 64 capability bits
    // in two structs, hence the arrays of two. Only the effective set is cut; the permitted set
    // stays, which is what lets the destructor raise the same bits again. If either call fails,
    // m_changed stays false and nothing is restored.
    ScopedNoFileOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        // Either capability alone lets a thread read past the permission bits, so both must go.
        // Their numbers are 1 and 2: cap / 32 picks the first struct, and the mask clears bits 1
        // and 2 in it.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ScopedNoFileOverride()
    {
        if (m_changed)
            syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedNoFileOverride(const ScopedNoFileOverride&) = delete;
    ScopedNoFileOverride& operator=(const ScopedNoFileOverride&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

// Appends the low `bytes` bytes of the value, lowest first, as RIFF stores numbers: 44100 is
// 0xAC44, so four bytes come out as 44 AC 00 00.
void PutLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV holding `frames` frames of a tone, whose header claims what it is told to.
QString WriteWav(const QString& path, int channels, int rate, int frames, quint32 declaredDataBytes)
{
    QByteArray data;
    // The samples are written as for at least one channel and a rate of at least 1, so a header
    // claiming zero of either still has data behind it and nothing divides by zero.
    for (int f = 0; f < frames; ++f) {
        const double sample = 0.5 * std::sin(2 * M_PI * 440.0 * f / std::max(rate, 1));
        for (int c = 0; c < std::max(channels, 1); ++c)
            PutLe(data, static_cast<quint16>(static_cast<qint16>(sample * 32767)), 2);
    }
    QByteArray wav("RIFF");
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data chunk's header make 36, plus the declared data. It follows the claim, not the bytes
    // written, so both sizes tell the same story.
    PutLe(wav, 36 + declaredDataBytes, 4);
    wav.append("WAVEfmt ");
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2); // PCM
    PutLe(wav, static_cast<quint32>(channels), 2);
    PutLe(wav, static_cast<quint32>(rate), 4);
    // Bytes per second, then bytes per frame, at two bytes a sample: 44100 Hz stereo gives 176400
    // and 4.
    PutLe(wav, static_cast<quint32>(rate * channels * 2), 4);
    PutLe(wav, static_cast<quint32>(channels * 2), 2);
    PutLe(wav, 16, 2);
    wav.append("data");
    PutLe(wav, declaredDataBytes, 4);
    wav.append(data);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
        return QString();
    return path;
}

// An empty array still creates the file, because writing nothing returns 0, which equals its size.
// An empty path returned means the file could not be written.
QString WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// After any failure the device must still open and play a good file.
void ExpectNextOpenWorks(CMci& mci)
{
    const QString good = TestMedia::Tone(QStringLiteral("mp3"), 2.0);
    CAudioError error;
    // A failed ASSERT leaves only this helper, not the test that called it, but the test still
    // counts as failed.
    ASSERT_TRUE(mci.Open(good, &error)) << error;
    mci.Play();
    EXPECT_TRUE(WaitUntil([&] { return mci.GetStatus(kPosition) > 100; }, 2000));
    mci.Stop();
}

struct RefusedCase
{
    const char* name;
    // Gets the test's temporary folder and returns the path to open. It need not create anything
    // there, as the missing files show.
    std::function<QString(const QDir&)> make;
    CAudioError::Cause cause;
    // The detail is the system's words for this error number, or (0) holds each of these parts:
    // what each decoder that was asked said.
    int errorNumber = 0;
    std::vector<const char*> detailParts = {};
};

class RefusedInputTest : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(RefusedInputTest, OpenFailsWithItsCauseAndTheNextOpenWorks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = GetParam().make(QDir(dir.path()));
    CMci mci(AudioOutputKind::Null);
    CAudioError error;
    QElapsedTimer clock;
    clock.start();
    bool opened = true;
    {
        // The power is dropped for this open alone; the checks after it, and the removal of the
        // folder, run with what the thread had before.
        ScopedNoFileOverride noOverride;
        opened = mci.Open(path, &error);
    }
    EXPECT_FALSE(opened);
    // A plain blocking open of a fifo that has no writer would wait forever, so a refusal has to
    // come promptly as well as with the right cause.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(error.cause, GetParam().cause) << error;
    EXPECT_EQ(error.path, path);
    if (GetParam().errorNumber != 0) {
        EXPECT_EQ(error.detail, QString::fromLocal8Bit(std::strerror(GetParam().errorNumber)));
    }
    for (const char* part : GetParam().detailParts)
        EXPECT_TRUE(error.detail.contains(QString::fromUtf8(part))) << error;
    // The refused path is still the one reported, although nothing is open and both length and
    // position read zero.
    EXPECT_EQ(mci.GetPath(), path);
    EXPECT_FALSE(mci.IsOpen());
    EXPECT_EQ(mci.GetStatus(kLength), 0u);
    EXPECT_EQ(mci.GetStatus(kPosition), 0u);
    mci.Play(); // harmless with nothing open
    ExpectNextOpenWorks(mci);
}

// The lambda at the end names each test after its row, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedInputTest,
    ::testing::Values(
        RefusedCase{"Missing",
                    [](const QDir& d) { return d.filePath(QStringLiteral("无此文件.mp3")); },
                    Cause::Missing, ENOENT},
        RefusedCase{"MissingFolder",
                    [](const QDir& d) { return d.filePath(QStringLiteral("gone/song.mp3")); },
                    Cause::Missing, ENOENT},
        RefusedCase{"EmptyPath", [](const QDir&) { return QString(); }, Cause::NoPath},
        RefusedCase{"Folder",
                    [](const QDir& d) {
                        d.mkdir(QStringLiteral("album.mp3"));
                        return d.filePath(QStringLiteral("album.mp3"));
                    },
                    Cause::Folder},
        RefusedCase{"ZeroBytes",
                    [](const QDir& d) {
                        return WriteBytes(d.filePath(QStringLiteral("empty.mp3")), QByteArray());
                    },
                    Cause::Empty},
        RefusedCase{"TextRenamedMp3",
                    [](const QDir& d) {
                        return WriteBytes(
                            d.filePath(QStringLiteral("notes.mp3")),
                            QByteArray("These are my notes, not a song.\n").repeated(40));
                    },
                    Cause::UnknownFormat,
                    0,
                    {"libsndfile: ", "FFmpeg: "}},
        RefusedCase{"Id3TagThenText",
                    [](const QDir& d) {
                        // The length 10 is given because the header holds zero bytes, at which a
                        // plain C string would stop. Its last byte announces a tag body of ten
                        // bytes, the zeros appended next, so the text starts just where audio
                        // should.
                        return WriteBytes(
                            d.filePath(QStringLiteral("tagonly.mp3")),
                            QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) +
                                QByteArray(10, '\0') +
                                QByteArray("Nothing but words after the tag.\n").repeated(40));
                    },
                    Cause::UnknownFormat,
                    0,
                    {"libmpg123: ", "FFmpeg: "}},
        RefusedCase{"TextRenamedWav",
                    [](const QDir& d) {
                        return WriteBytes(d.filePath(QStringLiteral("notes.wav")),
                                          QByteArray("hello\n"));
                    },
                    Cause::UnknownFormat,
                    0,
                    {"libsndfile: ", "FFmpeg: "}},
        RefusedCase{"WavClaimingNoChannels",
                    [](const QDir& d) {
                        // With no channels claimed, one channel is written: 4410 frames of 2
                        // bytes, or 8820 bytes behind a claim of 17640.
                        return WriteWav(d.filePath(QStringLiteral("nochannels.wav")), 0, 44100,
                                        4410, 17640);
                    },
                    Cause::UnknownFormat},
        RefusedCase{"WavClaimingRateZero",
                    [](const QDir& d) {
                        return WriteWav(d.filePath(QStringLiteral("norate.wav")), 2, 0, 4410,
                                        17640);
                    },
                    Cause::UnknownFormat},
        RefusedCase{"Unreadable",
                    [](const QDir& d) {
                        const QString path = d.filePath(QStringLiteral("locked.mp3"));
                        // The permissions are taken from a copy, so the file that Tone returned
                        // stays readable for other tests.
                        QFile::copy(TestMedia::Tone(QStringLiteral("mp3"), 1.0), path);
                        ::chmod(QFile::encodeName(path).constData(), 0);
                        return path;
                    },
                    Cause::AccessDenied, EACCES},
        RefusedCase{"Fifo",
                    [](const QDir& d) {
                        // Mode 0600 lets the owner read it, so the refusal must come from the kind
                        // of file and not from its permissions.
                        const QString path = d.filePath(QStringLiteral("pipe.mp3"));
                        ::mkfifo(QFile::encodeName(path).constData(), 0600);
                        return path;
                    },
                    Cause::NotRegularFile}),
    [](const ::testing::TestParamInfo<RefusedCase>& testInfo) { return testInfo.param.name; });

struct PlayableCase
{
    const char* name;
    std::function<QString(const QDir&)> make;
    // Where the data really ends, whatever the header says.
    int minLengthMs;
    int maxLengthMs;
};

class DamagedButPlayableTest : public ::testing::TestWithParam<PlayableCase>
{
};

TEST_P(DamagedButPlayableTest, PlaysWhatIsThereThenEndsAtTheRealEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = GetParam().make(QDir(dir.path()));
    // An empty path means the row could not build its file, which would otherwise look like a
    // refusal by the device.
    ASSERT_FALSE(path.isEmpty());
    CMci mci(AudioOutputKind::Null);
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    CAudioError error;
    ASSERT_TRUE(mci.Open(path, &error)) << error;
    QElapsedTimer clock;
    clock.start();
    mci.Play();
    ASSERT_TRUE(WaitUntil([&] { return mci.IsAtEnd(); }, GetParam().maxLengthMs + 2000));
    // Read only after the end, when the length must be that of the sound really played; the time
    // since Play and the final position are both held against it.
    const qint64 length = mci.GetStatus(kLength);
    EXPECT_GE(length, GetParam().minLengthMs);
    EXPECT_LE(length, GetParam().maxLengthMs);
    EXPECT_NEAR(clock.elapsed(), length, 150);
    EXPECT_EQ(mci.GetStatus(kPosition), length);
    EXPECT_EQ(mci.GetPositionText(), mci.GetLengthText());
    EXPECT_GT(probe.Peak(), 0.05f);
    ExpectNextOpenWorks(mci);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedButPlayableTest,
    ::testing::Values(
        // Its Xing header still announces two seconds.
        PlayableCase{"TruncatedMp3",
                     [](const QDir& d) {
                         QFile whole(TestMedia::Tone(QStringLiteral("mp3"), 2.0));
                         if (!whole.open(QIODevice::ReadOnly))
                             return QString();
                         const QByteArray bytes = whole.readAll();
                         return WriteBytes(d.filePath(QStringLiteral("cut.mp3")),
                                           bytes.left(bytes.size() / 2));
                     },
                     800, 1100},
        PlayableCase{"WavDataChunkClaimsTenSeconds",
                     [](const QDir& d) {
                         // The header claims 1,764,000 bytes, ten seconds at 4 bytes a frame, but
                         // 44100 frames are there: 176,400 bytes, one second.
                         return WriteWav(d.filePath(QStringLiteral("long.wav")), 2, 44100, 44100,
                                         10 * 44100 * 4);
                     },
                     980, 1020},
        PlayableCase{"WavDataChunkClaimsHalfASecond",
                     [](const QDir& d) {
                         // Here the claim is too small: 88,200 bytes are half a second, while one
                         // second is present. The bounds accept an end at either place.
                         return WriteWav(d.filePath(QStringLiteral("short.wav")), 2, 44100, 44100,
                                         22050 * 4);
                     },
                     480, 1020},
        PlayableCase{"TruncatedWma",
                     [](const QDir& d) {
                         QFile whole(TestMedia::Tone(QStringLiteral("wma"), 2.0));
                         if (!whole.open(QIODevice::ReadOnly))
                             return QString();
                         const QByteArray bytes = whole.readAll();
                         return WriteBytes(d.filePath(QStringLiteral("cut.wma")),
                                           bytes.left(bytes.size() / 2));
                     },
                     700, 1200}),
    [](const ::testing::TestParamInfo<PlayableCase>& testInfo) { return testInfo.param.name; });

TEST(BadInputTest, SixChannels96kHzIsFoldedToStereoAndPlaysInRealTime)
{
    const QString path = TestMedia::Tone(QStringLiteral("wav"), 2.0, 440, 96000, 6);
    ASSERT_FALSE(path.isEmpty());
    CMci mci(AudioOutputKind::Null);
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    ASSERT_TRUE(mci.Open(path));
    EXPECT_EQ(mci.GetStatus(kLength), 2000u);
    mci.Play();
    // The start is left out of the measurement: the clock and the first position are taken after
    // 200 ms, and the two must then advance together.
    QThread::msleep(200);
    QElapsedTimer clock;
    clock.start();
    const qint64 from = mci.GetStatus(kPosition);
    QThread::msleep(600);
    EXPECT_NEAR(mci.GetStatus(kPosition) - from, clock.elapsed(), 80);
    EXPECT_EQ(probe.Channels(), 2);
    EXPECT_EQ(probe.SampleRate(), 48000);
    // The tone is in the centre channel only, which reaches each side 3 dB down.
    EXPECT_GT(probe.Peak(), 0.02f);
    // Written frames follow the output's rate, not the file's.
    EXPECT_NEAR(static_cast<double>(probe.Frames()) / 48000.0 * 1000.0, mci.GetStatus(kPosition),
                350);
    // Seeking counts in milliseconds of the song, whatever the two sample rates; half a second is
    // left to play after it.
    mci.Seek(1500);
    EXPECT_NEAR(mci.GetStatus(kPosition), 1500, 50);
    ASSERT_TRUE(WaitUntil([&] { return mci.IsAtEnd(); }, 3000));
}

TEST(BadInputTest, FileDeletedWhilePlayingPlaysOnAndTheNextOpenWorks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doomed.mp3"));
    ASSERT_TRUE(QFile::copy(TestMedia::Tone(QStringLiteral("mp3"), 1.0), path));
    CMci mci(AudioOutputKind::Null);
    ASSERT_TRUE(mci.Open(path));
    mci.Play();
    QThread::msleep(200);
    // On Linux, removing a file's name leaves its data readable through a handle already open.
    // Only a new open by that path finds it missing.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(WaitUntil([&] { return mci.IsAtEnd(); }, 3000));
    EXPECT_EQ(mci.GetStatus(kPosition), mci.GetStatus(kLength));
    CAudioError error;
    EXPECT_FALSE(mci.Open(path, &error));
    EXPECT_EQ(error.cause, CAudioError::Cause::Missing) << error;
    EXPECT_EQ(error.path, path);
    ExpectNextOpenWorks(mci);
}

// The only checks inside the loop are that each open succeeds. Odd rounds open the WAV and even
// ones the MP3, every third pauses between the two seeks, and every fifth stops; after the others,
// the next Open meets a device still in use.
TEST(BadInputTest, RapidCommandsNeitherHangNorCrash)
{
    CMci mci(AudioOutputKind::Null);
    const QString a = TestMedia::Tone(QStringLiteral("wav"), 2.0);
    const QString b = TestMedia::Tone(QStringLiteral("mp3"), 2.0);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(mci.Open(i % 2 ? a : b));
        mci.Play();
        mci.Seek(static_cast<quint32>(i * 61 % 2000));
        if (i % 3 == 0)
            mci.Pause();
        mci.Seek(static_cast<quint32>(i * 37 % 2500));
        mci.Resume();
        if (i % 5 == 0)
            mci.Stop();
    }
    ExpectNextOpenWorks(mci);
}
} // namespace
