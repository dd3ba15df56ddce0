// Playing from a mount whose reads block (stall_fs, mounted by stuck_file.sh): Stop, the next
// song and closing the player return while the decoder is stuck in a read, an open whose probe
// blocks gives up with a reason, and the reads coming back later harm nothing.
#include "audio/AudioTestSupport.h"

#include "audio/CAudioEngine.h"
#include "audio/CMci.h"
#include "fault/StallControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using AudioTest::SampleProbe;
using AudioTest::WaitUntil;

namespace
{
// Generous: it tells "returned" from "waited for the file", not fast from slow.
constexpr qint64 kReturnedMs = 2000;

qint64 ElapsedMs(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return timer.elapsed();
}

// One table row per decoder: libsndfile, libmpg123 (with its length scan beside the playback)
// and the FFmpeg plug-in, which opens and reads the file by itself.
class StuckFileTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        if (!StallMountFromEnvironment(&m_mount, &m_backing))
            GTEST_SKIP() << kNotThroughStallScript;
        m_control = std::make_unique<StallControl>(m_mount);
        ASSERT_TRUE(m_control->Thaw());
        const QString suffix = QString::fromLatin1(GetParam());
        const QString name = QStringLiteral("stuck.") + suffix;
        const QString made = AudioTest::MakeMedia(
            name, QStringLiteral("sine=frequency=440:sample_rate=44100:duration=30"),
            // A high bit rate, so the reader's buffer empties (and a read is held) soon.
            {QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-b:a"),
             QStringLiteral("320k")});
        ASSERT_FALSE(made.isEmpty());
        const QString served = QDir(m_backing).filePath(name);
        QFile::remove(served);
        ASSERT_TRUE(QFile::copy(made, served));
        m_song = QDir(m_mount).filePath(name);
        m_localSong = TestMedia::Tone(QStringLiteral("wav"), 30.0);
        ASSERT_FALSE(m_localSong.isEmpty());
        m_watchdog = std::make_unique<StallWatchdog>(*m_control);
    }

    void TearDown() override
    {
        if (!m_control)
            return;
        m_mci.reset();
        m_control->Thaw();
        m_watchdog.reset();
        // Whatever was left reading the file lets it go once its read returns.
        EXPECT_TRUE(WaitUntil([this] { return m_control->Open() == 0; }, 10000))
            << "a handle of the stuck file was never closed";
    }

    // Plays the song from the mount until its samples flow, then holds its reads until the
    // decoder waits in one.
    void PlayUntilStuck()
    {
        m_mci = std::make_unique<CMci>(AudioOutputKind::Null);
        m_mci->SetSampleTap(m_probe.Tap());
        CAudioError error;
        ASSERT_TRUE(m_mci->Open(m_song, &error)) << error;
        // The probe may have looked at the file's end (an ID3v1 tag) already.
        const int endsAfterOpen = m_control->Ends();
        m_mci->Play();
        ASSERT_TRUE(WaitUntil([this] { return m_probe.Frames() > 0; }, 10000));
        // An MP3's length scan reads the whole file beside the playback; once it is through,
        // the read held next is the decoder's.
        if (QLatin1String(GetParam()) == QLatin1String("mp3")) {
            ASSERT_TRUE(WaitUntil([&] { return m_control->Ends() > endsAfterOpen; }, 10000));
        }
        ASSERT_TRUE(m_control->Freeze());
        ASSERT_TRUE(WaitUntil([this] { return m_control->Waiting() > 0; }, 10000))
            << "the decoder never reached a held read";
    }

    // Lets the reads go and waits until the abandoned reader has closed the file.
    void ThawAndWaitForTheReaderToLetGo()
    {
        ASSERT_TRUE(m_control->Thaw());
        ASSERT_TRUE(WaitUntil([this] { return m_control->Open() == 0; }, 10000))
            << "the abandoned decoder never closed the file";
    }

    QString m_mount;
    QString m_backing;
    QString m_song;
    QString m_localSong;
    std::unique_ptr<StallControl> m_control;
    std::unique_ptr<StallWatchdog> m_watchdog;
    SampleProbe m_probe;
    std::unique_ptr<CMci> m_mci;
};

TEST_P(StuckFileTest, StopReturnsAndTheLateReadReachesNothing)
{
    ASSERT_NO_FATAL_FAILURE(PlayUntilStuck());
    EXPECT_LT(ElapsedMs([this] { m_mci->Stop(); }), kReturnedMs);
    EXPECT_FALSE(m_mci->IsOpen());
    EXPECT_GE(m_control->Waiting(), 1) << "the read was let go before Stop returned";
    const qint64 framesAtStop = m_probe.Frames();
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
    // Once released, the thread hands nothing more to the output or the tap.
    EXPECT_EQ(m_probe.Frames(), framesAtStop);
}

TEST_P(StuckFileTest, TheNextSongOpensAndPlays)
{
    ASSERT_NO_FATAL_FAILURE(PlayUntilStuck());
    CAudioError error;
    bool opened = false;
    EXPECT_LT(ElapsedMs([&] { opened = m_mci->Open(m_localSong, &error); }), kReturnedMs);
    ASSERT_TRUE(opened) << error;
    m_mci->Play();
    const qint64 framesAtNext = m_probe.Frames();
    EXPECT_TRUE(WaitUntil([&] { return m_probe.Frames() > framesAtNext + 4410; }, 10000))
        << "the next song does not play while the old one is stuck";
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
    // The late read disturbs neither the new song nor its position.
    const qint64 framesAfterThaw = m_probe.Frames();
    EXPECT_TRUE(WaitUntil([&] { return m_probe.Frames() > framesAfterThaw + 4410; }, 10000));
    EXPECT_EQ(m_mci->GetPath(), m_localSong);
    EXPECT_GT(m_mci->GetStatus(CMci::MCI_STATUS_POSITION), 0u);
}

TEST_P(StuckFileTest, ClosingThePlayerReturns)
{
    ASSERT_NO_FATAL_FAILURE(PlayUntilStuck());
    EXPECT_LT(ElapsedMs([this] { m_mci.reset(); }), kReturnedMs);
    EXPECT_GE(m_control->Waiting(), 1) << "the read was let go before the player closed";
    // The engine, its output and the tap's owner are gone when the read returns.
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
}

TEST_P(StuckFileTest, AnOpenWhoseReadsBlockGivesUpAsTimedOut)
{
    m_mci = std::make_unique<CMci>(AudioOutputKind::Null);
    ASSERT_TRUE(m_control->Freeze());
    CAudioError error;
    bool opened = true;
    EXPECT_LT(ElapsedMs([&] { opened = m_mci->Open(m_song, &error); }),
              CAudioEngine::kOpenBound.count() + kReturnedMs);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(m_mci->IsOpen());
    EXPECT_EQ(m_mci->GetPath(), m_song);
    EXPECT_EQ(error.cause, CAudioError::Cause::ReadTimedOut) << error;
    EXPECT_EQ(error.path, m_song);
    EXPECT_GE(m_control->Waiting(), 1) << "the read was let go before Open returned";
    ASSERT_NO_FATAL_FAILURE(ThawAndWaitForTheReaderToLetGo());
    // The same file opens once its reads come back.
    EXPECT_TRUE(m_mci->Open(m_song, &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Decoders, StuckFileTest, ::testing::Values("wav", "mp3", "wma"),
                         [](const auto& testInfo) { return std::string(testInfo.param); });
} // namespace
