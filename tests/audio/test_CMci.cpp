#include "AudioTestSupport.h"
#include "CSteppedClock.h"

#include "audio/CMci.h"
#include "audio/CNullOutput.h"
#include "support/TryWait.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

using AudioTest::SampleProbe;
using AudioTest::WaitUntil;
using Ms = CSteppedClock::Ms;

namespace
{
constexpr int kLength = CMci::MCI_STATUS_LENGTH;
constexpr int kPosition = CMci::MCI_STATUS_POSITION;
// The null output counts the time in whole microseconds, then whole frames: a position may be
// one frame, so one millisecond, short of the time the clock gave.
constexpr qint64 kRoundingMs = 1;

// Widens the unsigned status to a signed type, so a position that went backwards gives a negative
// difference instead of a huge one.
qint64 Position(const CMci& mci)
{
    return mci.GetStatus(kPosition);
}

// The device plays to a null output on a clock the test steps: a second of song takes no second
// of the test, and every position is exact.
template <typename Base> class SteppedTime : public Base
{
protected:
    std::unique_ptr<IAudioOutput> Output() const { return std::make_unique<CNullOutput>(clock); }

    const std::shared_ptr<CSteppedClock> clock = std::make_shared<CSteppedClock>();
};

class CMciTest : public SteppedTime<::testing::Test>
{
};

// The three formats the player offers, each through its own decoder.
class CMciFormatTest : public SteppedTime<::testing::TestWithParam<const char*>>
{
protected:
    QString Suffix() const { return QString::fromLatin1(this->GetParam()); }
};

TEST_P(CMciFormatTest, OpenWaitsAtStartWithTheFileLength)
{
    const QString path = TestMedia::Tone(Suffix(), 2.0);
    ASSERT_FALSE(path.isEmpty());
    CMci mci(Output());
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());

    CAudioError error{CAudioError::Cause::Missing, QStringLiteral("stale"), QString()};
    ASSERT_TRUE(mci.Open(path, &error)) << error;
    EXPECT_EQ(error, CAudioError{});
    EXPECT_TRUE(mci.IsOpen());
    EXPECT_EQ(mci.GetPath(), path);
    // WMA's container counts the encoder's padding of its last packet.
    EXPECT_NEAR(mci.GetStatus(kLength), 2000, 50);

    // Not started: nothing reaches the output and the position stays at 0.
    clock->Jump(Ms(300));
    EXPECT_EQ(Position(mci), 0);
    EXPECT_EQ(mci.GetPositionText(), QStringLiteral("00:00"));
    EXPECT_EQ(probe.Frames(), 0);
    EXPECT_FALSE(mci.IsAtEnd());
    EXPECT_FALSE(mci.IsPaused());
}

TEST_P(CMciFormatTest, PlayAdvancesAtRealTimeSpeed)
{
    CMci mci(Output());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(Suffix(), 3.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(200)));
    const qint64 from = Position(mci);
    EXPECT_NEAR(from, 200, kRoundingMs);
    ASSERT_TRUE(clock->Run(Ms(1000)));
    EXPECT_NEAR(Position(mci) - from, 1000, kRoundingMs);
}

TEST_P(CMciFormatTest, SeekLandsOnTheTargetAndPlaysFromThere)
{
    const QString path = AudioTest::SilenceThenTone(Suffix());
    ASSERT_FALSE(path.isEmpty());
    CMci mci(Output());
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    ASSERT_TRUE(mci.Open(path));

    // Before Play: the position moves, nothing plays.
    mci.Seek(1500);
    EXPECT_NEAR(Position(mci), 1500, 50);
    clock->Jump(Ms(150));
    EXPECT_NEAR(Position(mci), 1500, 50);
    EXPECT_EQ(probe.Frames(), 0);

    // Play starts in the tone, not in the silence before it, where the decoder landed.
    mci.Play();
    ASSERT_TRUE(WaitUntil([&] { return probe.Frames() > 0; }, 2000));
    EXPECT_GT(probe.Peak(), 0.5f);
    const qint64 landed = Position(mci);
    EXPECT_NEAR(landed, 1500, 50);
    ASSERT_TRUE(clock->Run(Ms(200)));
    EXPECT_NEAR(Position(mci), landed + 200, kRoundingMs);

    // While playing, back into the silence: position and samples follow.
    mci.Seek(200);
    EXPECT_NEAR(Position(mci), 200, 50);
    ASSERT_TRUE(clock->Run(Ms(0)));
    const qint64 back = Position(mci);
    EXPECT_NEAR(back, 200, 50);
    ASSERT_TRUE(clock->Run(Ms(300)));
    EXPECT_LT(probe.LastPeak(), 0.01f);
    EXPECT_NEAR(Position(mci), back + 300, kRoundingMs);
    EXPECT_FALSE(mci.IsPaused());
}

TEST_P(CMciFormatTest, EndsWithinATenthOfASecondOfTheRealEndAndStaysThere)
{
    CMci mci(Output());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(Suffix(), 1.0)));
    const qint64 length = mci.GetStatus(kLength);
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(5000), [&] { return mci.IsAtEnd(); }));
    ASSERT_TRUE(mci.IsAtEnd());
    // The end comes when the clock reaches what the data held, within the container's padding
    // of the length it told (WMA's) before.
    EXPECT_NEAR(clock->Elapsed().count(), mci.GetStatus(kLength), kRoundingMs);
    EXPECT_NEAR(clock->Elapsed().count(), length, 100);

    EXPECT_TRUE(mci.IsOpen());
    EXPECT_EQ(Position(mci), mci.GetStatus(kLength));
    EXPECT_EQ(mci.GetPositionText(), mci.GetLengthText());
    clock->Jump(Ms(150));
    EXPECT_TRUE(mci.IsAtEnd());
    EXPECT_EQ(Position(mci), mci.GetStatus(kLength));
}

INSTANTIATE_TEST_SUITE_P(Formats, CMciFormatTest, ::testing::Values("mp3", "wav", "wma"));

TEST_F(CMciTest, PauseHoldsThePositionAndResumeGoesOn)
{
    CMci mci(Output());
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 3.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(400)));
    mci.Pause();
    EXPECT_TRUE(mci.IsPaused());
    const qint64 paused = Position(mci);
    EXPECT_NEAR(paused, 400, kRoundingMs);
    ASSERT_TRUE(clock->Run(Ms(100)));
    const qint64 written = probe.Frames();
    ASSERT_TRUE(clock->Run(Ms(400)));
    EXPECT_EQ(Position(mci), paused);
    EXPECT_EQ(probe.Frames(), written) << "the engine kept writing while paused";

    mci.Resume();
    EXPECT_FALSE(mci.IsPaused());
    ASSERT_TRUE(clock->Run(Ms(400)));
    EXPECT_NEAR(Position(mci) - paused, 400, kRoundingMs);
}

TEST_F(CMciTest, PlayWhilePausedResumes)
{
    CMci mci(Output());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 3.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(200)));
    mci.Pause();
    const qint64 paused = Position(mci);
    mci.Play();
    EXPECT_FALSE(mci.IsPaused());
    ASSERT_TRUE(clock->Run(Ms(300)));
    EXPECT_NEAR(Position(mci), paused + 300, kRoundingMs);
}

TEST_F(CMciTest, SeekWhilePausedStaysPaused)
{
    CMci mci(Output());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("mp3"), 3.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(200)));
    mci.Pause();
    mci.Seek(2000);
    ASSERT_TRUE(clock->Run(Ms(300)));
    EXPECT_TRUE(mci.IsPaused());
    const qint64 landed = Position(mci);
    EXPECT_NEAR(landed, 2000, 50);
    mci.Resume();
    ASSERT_TRUE(clock->Run(Ms(300)));
    EXPECT_NEAR(Position(mci), landed + 300, kRoundingMs);
}

TEST_F(CMciTest, SeekAfterTheEndWaitsForPlay)
{
    CMci mci(Output());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 1.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(5000), [&] { return mci.IsAtEnd(); }));
    ASSERT_TRUE(mci.IsAtEnd());
    mci.Seek(300);
    EXPECT_FALSE(mci.IsAtEnd());
    clock->Jump(Ms(200));
    EXPECT_NEAR(Position(mci), 300, 50);
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(5000), [&] { return mci.IsAtEnd(); }));
    ASSERT_TRUE(mci.IsAtEnd());
    EXPECT_EQ(Position(mci), mci.GetStatus(kLength));
}

TEST_F(CMciTest, SaysSoOnceEachTimeTheSongPlaysToItsEnd)
{
    CMci mci(Output());
    std::atomic<int> ends{0};
    std::atomic<bool> atEndWhenTold{true};
    // Direct, on the playback thread: the state is already the end's, and asking for it there
    // must not hang.
    QObject::connect(
        &mci, &CMci::ended, &mci,
        [&] {
            atEndWhenTold = atEndWhenTold && mci.IsAtEnd();
            ++ends;
        },
        Qt::DirectConnection);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 0.5)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(5000), [&] { return ends == 1; }));
    ASSERT_EQ(ends, 1);
    clock->Jump(Ms(150));
    EXPECT_EQ(ends, 1);

    mci.Seek(200);
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(5000), [&] { return ends == 2; }));
    ASSERT_EQ(ends, 2);
    EXPECT_TRUE(atEndWhenTold);

    // A song stopped or closed before its end says nothing.
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 2.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(200)));
    mci.Stop();
    clock->Jump(Ms(100));
    EXPECT_EQ(ends, 2);
}

TEST_F(CMciTest, StopClosesButKeepsThePath)
{
    const QString path = TestMedia::Tone(QStringLiteral("mp3"), 2.0);
    CMci mci(Output());
    ASSERT_TRUE(mci.Open(path));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(200)));
    mci.Stop();
    EXPECT_FALSE(mci.IsOpen());
    EXPECT_EQ(mci.GetStatus(kLength), 0u);
    EXPECT_EQ(mci.GetStatus(kPosition), 0u);
    EXPECT_EQ(mci.GetLengthText(), QStringLiteral("00:00"));
    EXPECT_EQ(mci.GetPositionText(), QStringLiteral("00:00"));
    EXPECT_EQ(mci.GetPath(), path);

    // A second stop, and commands to the closed device, change nothing.
    mci.Stop();
    mci.Play();
    mci.Pause();
    mci.Resume();
    mci.Seek(500);
    EXPECT_FALSE(mci.IsOpen());
    EXPECT_FALSE(mci.IsAtEnd());
    EXPECT_FALSE(mci.IsPaused());
    EXPECT_EQ(mci.GetStatus(kPosition), 0u);
    EXPECT_EQ(mci.GetPath(), path);

    ASSERT_TRUE(mci.Open(path));
    EXPECT_NEAR(mci.GetStatus(kLength), 2000, 30);
}

TEST_F(CMciTest, NothingOpenReadsZero)
{
    CMci mci(Output());
    EXPECT_FALSE(mci.IsOpen());
    EXPECT_EQ(mci.GetStatus(kLength), 0u);
    EXPECT_EQ(mci.GetStatus(kPosition), 0u);
    EXPECT_EQ(mci.GetStatus(7), 0u);
    EXPECT_EQ(mci.GetPositionText(), QStringLiteral("00:00"));
    EXPECT_TRUE(mci.GetPath().isEmpty());
}

TEST_F(CMciTest, OpenReplacesThePreviousFile)
{
    CMci mci(Output());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 3.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(300)));
    const QString second = TestMedia::Tone(QStringLiteral("mp3"), 1.0);
    ASSERT_TRUE(mci.Open(second));
    EXPECT_EQ(mci.GetPath(), second);
    EXPECT_EQ(Position(mci), 0);
    EXPECT_NEAR(mci.GetStatus(kLength), 1000, 30);
    clock->Jump(Ms(200));
    EXPECT_EQ(Position(mci), 0) << "the new file must wait for Play";
}

TEST_F(CMciTest, VolumeZeroSilencesWithoutPausingAndIsKeptForTheNextFile)
{
    CMci mci(Output());
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    EXPECT_EQ(mci.SetVolume(0), 0);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 2.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(300)));
    EXPECT_GT(probe.Frames(), 0);
    EXPECT_EQ(probe.Peak(), 0.0f);
    EXPECT_NEAR(Position(mci), 300, kRoundingMs);

    // Another file starts silent too.
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("mp3"), 2.0)));
    probe.Reset();
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(300)));
    EXPECT_GT(probe.Frames(), 0);
    EXPECT_EQ(probe.Peak(), 0.0f);

    // Full volume takes effect while playing (the test tone peaks near 0.09).
    mci.SetVolume(1000);
    ASSERT_TRUE(clock->Run(Ms(300)));
    EXPECT_GT(probe.LastPeak(), 0.05f);
}

TEST_F(CMciTest, VolumeScalesTheSamples)
{
    CMci mci(Output());
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 2.0)));
    mci.Play();
    ASSERT_TRUE(clock->Run(Ms(300)));
    const float full = probe.Peak();
    ASSERT_GT(full, 0.05f);
    mci.SetVolume(250);
    ASSERT_TRUE(clock->Run(Ms(300)));
    EXPECT_NEAR(probe.LastPeak(), full / 4, full / 40);
}

struct CorrectedLength
{
    const char* name;
    QString (*make)();
    double seconds; // what the file really holds
};

// A WMA download cut off at its middle: the header promises 20 s, the data holds 10 s.
QString CutWma()
{
    return TestMedia::CutInHalf(TestMedia::Tone(QStringLiteral("wma"), 20.0));
}

// Two MP3s, each with its Info header, joined into one file: the first header tells 1 s.
QString JoinedMp3()
{
    const QStringList lame{QStringLiteral("-ac"),  QStringLiteral("2"),
                           QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                           QStringLiteral("-b:a"), QStringLiteral("128k")};
    const QString first = AudioTest::MakeMedia(
        QStringLiteral("part_1s.mp3"), QStringLiteral("sine=frequency=440:duration=1"), lame);
    const QString second = AudioTest::MakeMedia(
        QStringLiteral("part_3s.mp3"), QStringLiteral("sine=frequency=660:duration=3"), lame);
    const QString joined = QDir(TestMedia::TempDir()).filePath(QStringLiteral("joined.mp3"));
    QFile a(first);
    QFile b(second);
    QFile out(joined);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
        !out.open(QIODevice::WriteOnly))
        return QString();
    out.write(a.readAll() + b.readAll());
    return joined;
}

class CMciLengthTest : public SteppedTime<::testing::TestWithParam<CorrectedLength>>
{
};

// The length a file announces at its open can be wrong; a pass over the file finds the true
// one, and the device says so without being asked, so that the window and MPRIS show it before
// the song is over.
TEST_P(CMciLengthTest, SaysSoWhenAPassOverTheFileCorrectsTheLength)
{
    const CorrectedLength& c = GetParam();
    const QString path = c.make();
    ASSERT_FALSE(path.isEmpty());
    CMci mci(Output());
    QObject receiver;
    int changes = 0;
    QObject::connect(
        &mci, &CMci::lengthChanged, &receiver, [&] { ++changes; }, Qt::QueuedConnection);
    CAudioError error;
    ASSERT_TRUE(mci.Open(path, &error)) << error;
    const double atOpen = mci.GetStatus(kLength) / 1000.0;
    // The file is one whose header is wrong by far more than the tolerance below.
    ASSERT_GT(std::abs(atOpen - c.seconds), 0.5) << atOpen;
    mci.Play();
    TRY_TRUE_WITHIN(changes > 0, 5000);
    EXPECT_NEAR(mci.GetStatus(kLength) / 1000.0, c.seconds, 0.1);
    EXPECT_FALSE(mci.IsAtEnd());
}

INSTANTIATE_TEST_SUITE_P(Files, CMciLengthTest,
                         ::testing::Values(CorrectedLength{"cut_wma", CutWma, 10.0},
                                           CorrectedLength{"joined_mp3", JoinedMp3, 4.0}),
                         [](const ::testing::TestParamInfo<CorrectedLength>& testInfo) {
                             return std::string(testInfo.param.name);
                         });
} // namespace
