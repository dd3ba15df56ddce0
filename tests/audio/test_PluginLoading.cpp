#include "AudioTestSupport.h"

#include "audio/CMci.h"

#include <QThread>

#include <gtest/gtest.h>

using AudioTest::ProcessMaps;
using AudioTest::WaitUntil;

namespace
{
bool FfmpegMapped()
{
    const QByteArray maps = ProcessMaps();
    return maps.contains("libsonvira_ffmpeg") || maps.contains("libavcodec") ||
           maps.contains("libavformat");
}

void PlayBriefly(CMci& mci, const QString& path)
{
    CAudioError error;
    ASSERT_TRUE(mci.Open(path, &error)) << error;
    mci.Play();
    EXPECT_TRUE(WaitUntil([&] { return mci.GetStatus(CMci::MCI_STATUS_POSITION) > 100; }, 2000));
    mci.Stop();
}

// One test on purpose: what is mapped depends on what this process has played before, so the
// order of the steps is the test.
TEST(PluginLoadingTest, FfmpegIsMappedOnlyOnceAFileNeedsIt)
{
    ASSERT_FALSE(ProcessMaps().isEmpty());
    ASSERT_FALSE(FfmpegMapped());

    CMci mci(AudioOutputKind::Null);
    PlayBriefly(mci, TestMedia::Tone(QStringLiteral("mp3"), 1.0));
    PlayBriefly(mci, TestMedia::Tone(QStringLiteral("wav"), 1.0));
    EXPECT_FALSE(FfmpegMapped()) << "MP3 and WAV must play without FFmpeg";

    PlayBriefly(mci, TestMedia::Tone(QStringLiteral("wma"), 1.0));
    const QByteArray maps = ProcessMaps();
    EXPECT_TRUE(maps.contains("libsonvira_ffmpeg"));
    EXPECT_TRUE(maps.contains("libavcodec"));

    // Once loaded it serves later files and other devices too.
    CMci other(AudioOutputKind::Null);
    PlayBriefly(other, TestMedia::Tone(QStringLiteral("wma"), 1.0));
}
} // namespace
