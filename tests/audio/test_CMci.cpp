#include "AudioTestSupport.h"

#include "audio/CMci.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

using AudioTest::SampleProbe;
using AudioTest::WaitUntil;

namespace
{
constexpr int kLength = CMci::MCI_STATUS_LENGTH;
constexpr int kPosition = CMci::MCI_STATUS_POSITION;

qint64 Position(const CMci& mci)
{
    return mci.GetStatus(kPosition);
}

// The three formats the player offers, each through its own decoder.
class CMciFormatTest : public ::testing::TestWithParam<const char*>
{
protected:
    QString Suffix() const { return QString::fromLatin1(GetParam()); }
};

TEST_P(CMciFormatTest, OpenWaitsAtStartWithTheFileLength)
{
    const QString path = TestMedia::Tone(Suffix(), 2.0);
    ASSERT_FALSE(path.isEmpty());
    CMci mci(AudioOutputKind::Null);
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
    QThread::msleep(300);
    EXPECT_EQ(Position(mci), 0);
    EXPECT_EQ(mci.GetPositionText(), QStringLiteral("00:00"));
    EXPECT_EQ(probe.Frames(), 0);
    EXPECT_FALSE(mci.IsAtEnd());
    EXPECT_FALSE(mci.IsPaused());
}

TEST_P(CMciFormatTest, PlayAdvancesAtRealTimeSpeed)
{
    CMci mci(AudioOutputKind::Null);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(Suffix(), 3.0)));
    mci.Play();
    QThread::msleep(200);
    QElapsedTimer clock;
    clock.start();
    const qint64 from = Position(mci);
    QThread::msleep(1000);
    const qint64 to = Position(mci);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GT(from, 100);
    EXPECT_NEAR(to - from, elapsed, 80);
}

TEST_P(CMciFormatTest, SeekLandsOnTheTargetAndPlaysFromThere)
{
    const QString path = AudioTest::SilenceThenTone(Suffix());
    ASSERT_FALSE(path.isEmpty());
    CMci mci(AudioOutputKind::Null);
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    ASSERT_TRUE(mci.Open(path));

    // Before Play: the position moves, nothing plays.
    mci.Seek(1500);
    EXPECT_NEAR(Position(mci), 1500, 50);
    QThread::msleep(150);
    EXPECT_NEAR(Position(mci), 1500, 50);
    EXPECT_EQ(probe.Frames(), 0);

    // Play starts in the tone, not in the silence before it.
    mci.Play();
    ASSERT_TRUE(WaitUntil([&] { return probe.Frames() > 0; }, 2000));
    EXPECT_GT(probe.Peak(), 0.5f);
    QThread::msleep(200);
    EXPECT_NEAR(Position(mci), 1700, 80);

    // While playing, back into the silence: position and samples follow.
    mci.Seek(200);
    EXPECT_NEAR(Position(mci), 200, 50);
    QThread::msleep(300);
    EXPECT_LT(probe.LastPeak(), 0.01f);
    EXPECT_NEAR(Position(mci), 500, 80);
    EXPECT_FALSE(mci.IsPaused());
}

TEST_P(CMciFormatTest, EndsWithinATenthOfASecondOfTheRealEndAndStaysThere)
{
    CMci mci(AudioOutputKind::Null);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(Suffix(), 1.0)));
    const qint64 length = mci.GetStatus(kLength);
    QElapsedTimer clock;
    clock.start();
    mci.Play();
    ASSERT_TRUE(WaitUntil([&] { return mci.IsAtEnd(); }, 5000));
    EXPECT_NEAR(clock.elapsed(), length, 100);

    EXPECT_TRUE(mci.IsOpen());
    EXPECT_EQ(Position(mci), mci.GetStatus(kLength));
    EXPECT_EQ(mci.GetPositionText(), mci.GetLengthText());
    QThread::msleep(150);
    EXPECT_TRUE(mci.IsAtEnd());
    EXPECT_EQ(Position(mci), mci.GetStatus(kLength));
}

INSTANTIATE_TEST_SUITE_P(Formats, CMciFormatTest, ::testing::Values("mp3", "wav", "wma"));

TEST(CMciTest, PauseHoldsThePositionAndResumeGoesOn)
{
    CMci mci(AudioOutputKind::Null);
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 3.0)));
    mci.Play();
    QThread::msleep(400);
    mci.Pause();
    EXPECT_TRUE(mci.IsPaused());
    const qint64 paused = Position(mci);
    EXPECT_GT(paused, 250);
    QThread::msleep(100);
    const qint64 written = probe.Frames();
    QThread::msleep(400);
    EXPECT_EQ(Position(mci), paused);
    EXPECT_EQ(probe.Frames(), written) << "the engine kept writing while paused";

    mci.Resume();
    EXPECT_FALSE(mci.IsPaused());
    QThread::msleep(400);
    EXPECT_NEAR(Position(mci) - paused, 400, 80);
}

TEST(CMciTest, PlayWhilePausedResumes)
{
    CMci mci(AudioOutputKind::Null);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 3.0)));
    mci.Play();
    QThread::msleep(200);
    mci.Pause();
    const qint64 paused = Position(mci);
    mci.Play();
    EXPECT_FALSE(mci.IsPaused());
    QThread::msleep(300);
    EXPECT_GT(Position(mci), paused + 200);
}

TEST(CMciTest, SeekWhilePausedStaysPaused)
{
    CMci mci(AudioOutputKind::Null);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("mp3"), 3.0)));
    mci.Play();
    QThread::msleep(200);
    mci.Pause();
    mci.Seek(2000);
    QThread::msleep(300);
    EXPECT_TRUE(mci.IsPaused());
    EXPECT_NEAR(Position(mci), 2000, 50);
    mci.Resume();
    QThread::msleep(300);
    EXPECT_NEAR(Position(mci), 2300, 80);
}

TEST(CMciTest, SeekAfterTheEndWaitsForPlay)
{
    CMci mci(AudioOutputKind::Null);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 1.0)));
    mci.Play();
    ASSERT_TRUE(WaitUntil([&] { return mci.IsAtEnd(); }, 5000));
    mci.Seek(300);
    EXPECT_FALSE(mci.IsAtEnd());
    QThread::msleep(200);
    EXPECT_NEAR(Position(mci), 300, 50);
    mci.Play();
    ASSERT_TRUE(WaitUntil([&] { return mci.IsAtEnd(); }, 5000));
    EXPECT_EQ(Position(mci), mci.GetStatus(kLength));
}

TEST(CMciTest, SaysSoOnceEachTimeTheSongPlaysToItsEnd)
{
    CMci mci(AudioOutputKind::Null);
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
    ASSERT_TRUE(WaitUntil([&] { return ends == 1; }, 5000));
    QThread::msleep(150);
    EXPECT_EQ(ends, 1);

    mci.Seek(200);
    mci.Play();
    ASSERT_TRUE(WaitUntil([&] { return ends == 2; }, 5000));
    EXPECT_TRUE(atEndWhenTold);

    // A song stopped or closed before its end says nothing.
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 2.0)));
    mci.Play();
    QThread::msleep(200);
    mci.Stop();
    QThread::msleep(100);
    EXPECT_EQ(ends, 2);
}

TEST(CMciTest, StopClosesButKeepsThePath)
{
    const QString path = TestMedia::Tone(QStringLiteral("mp3"), 2.0);
    CMci mci(AudioOutputKind::Null);
    ASSERT_TRUE(mci.Open(path));
    mci.Play();
    QThread::msleep(200);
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

TEST(CMciTest, NothingOpenReadsZero)
{
    CMci mci(AudioOutputKind::Null);
    EXPECT_FALSE(mci.IsOpen());
    EXPECT_EQ(mci.GetStatus(kLength), 0u);
    EXPECT_EQ(mci.GetStatus(kPosition), 0u);
    EXPECT_EQ(mci.GetStatus(7), 0u);
    EXPECT_EQ(mci.GetPositionText(), QStringLiteral("00:00"));
    EXPECT_TRUE(mci.GetPath().isEmpty());
}

TEST(CMciTest, OpenReplacesThePreviousFile)
{
    CMci mci(AudioOutputKind::Null);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 3.0)));
    mci.Play();
    QThread::msleep(300);
    const QString second = TestMedia::Tone(QStringLiteral("mp3"), 1.0);
    ASSERT_TRUE(mci.Open(second));
    EXPECT_EQ(mci.GetPath(), second);
    EXPECT_EQ(Position(mci), 0);
    EXPECT_NEAR(mci.GetStatus(kLength), 1000, 30);
    QThread::msleep(200);
    EXPECT_EQ(Position(mci), 0) << "the new file must wait for Play";
}

TEST(CMciTest, VolumeZeroSilencesWithoutPausingAndIsKeptForTheNextFile)
{
    CMci mci(AudioOutputKind::Null);
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    EXPECT_EQ(mci.SetVolume(0), 0);
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 2.0)));
    mci.Play();
    QThread::msleep(300);
    EXPECT_GT(probe.Frames(), 0);
    EXPECT_EQ(probe.Peak(), 0.0f);
    EXPECT_GT(Position(mci), 150);

    // Another file starts silent too.
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("mp3"), 2.0)));
    probe.Reset();
    mci.Play();
    QThread::msleep(300);
    EXPECT_GT(probe.Frames(), 0);
    EXPECT_EQ(probe.Peak(), 0.0f);

    // Full volume takes effect while playing (the test tone peaks near 0.09).
    mci.SetVolume(1000);
    QThread::msleep(300);
    EXPECT_GT(probe.LastPeak(), 0.05f);
}

TEST(CMciTest, VolumeScalesTheSamples)
{
    CMci mci(AudioOutputKind::Null);
    SampleProbe probe;
    mci.SetSampleTap(probe.Tap());
    ASSERT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("wav"), 2.0)));
    mci.Play();
    QThread::msleep(300);
    const float full = probe.Peak();
    ASSERT_GT(full, 0.05f);
    mci.SetVolume(250);
    QThread::msleep(300);
    EXPECT_NEAR(probe.LastPeak(), full / 4, full / 40);
}
} // namespace
