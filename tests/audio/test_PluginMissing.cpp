/*
 * Points CMci at a plugin directory that is empty, or that holds a text file under the plugin's
 * name, and checks that opening a WMA fails with NoDecoderPlugin in both cases, while an MP3 still
 * opens.
 */
#include "AudioTestSupport.h"

#include "audio/CMci.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using AudioTest::ProcessMaps;

namespace
{
TEST(PluginMissingTest, WmaFailsWithAClearReasonWhileMp3StillPlays)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    CMci mci(AudioOutputKind::Null);
    mci.SetDecoderPluginDirs({empty.path()});

    const QString wma = TestMedia::Tone(QStringLiteral("wma"), 1.0);
    CAudioError error;
    EXPECT_FALSE(mci.Open(wma, &error));
    EXPECT_EQ(error, (CAudioError{CAudioError::Cause::NoDecoderPlugin, wma,
                                  QStringLiteral("libsonvira_ffmpeg.so")}));
    EXPECT_FALSE(mci.IsOpen());
    // The maps describe the whole process, so this holds only if nothing run earlier in the same
    // process has loaded the plugin.
    EXPECT_FALSE(ProcessMaps().contains("libsonvira_ffmpeg"));

    EXPECT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("mp3"), 1.0), &error)) << error;
}

TEST(PluginMissingTest, AFileThatIsNotThePluginIsNotLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile fake(dir.filePath(QStringLiteral("libsonvira_ffmpeg.so")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a shared library");
    // Closing flushes QFile's buffer, so the text is on disk before Open looks there.
    fake.close();
    CMci mci(AudioOutputKind::Null);
    mci.SetDecoderPluginDirs({dir.path()});
    CAudioError error;
    EXPECT_FALSE(mci.Open(TestMedia::Tone(QStringLiteral("wma"), 1.0), &error));
    EXPECT_EQ(error.cause, CAudioError::Cause::NoDecoderPlugin) << error;
}
} // namespace
