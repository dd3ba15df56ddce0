/*
 * Checks what opening a WMA file gives when the plugin folder is empty or holds a file that only
 * bears the plugin's name. Each test points the engine at its own temporary folder before the
 * first open, so a plugin installed elsewhere cannot answer for it.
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
    QString reason;
    EXPECT_FALSE(mci.Open(wma, &reason));
    EXPECT_TRUE(reason.contains(wma)) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("解码插件"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("libsonvira_ffmpeg.so"))) << reason.toStdString();
    EXPECT_FALSE(mci.IsOpen());
    // The reason alone would not show this: no copy from another folder was mapped either.
    EXPECT_FALSE(ProcessMaps().contains("libsonvira_ffmpeg"));

    // The same engine is used again, so the failed open must not block a format that needs no
    // plugin.
    EXPECT_TRUE(mci.Open(TestMedia::Tone(QStringLiteral("mp3"), 1.0), &reason))
        << reason.toStdString();
}

TEST(PluginMissingTest, AFileThatIsNotThePluginIsNotLoaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile fake(dir.filePath(QStringLiteral("libsonvira_ffmpeg.so")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a shared library");
    // Closing writes out the buffered bytes before the engine looks at the file.
    fake.close();
    CMci mci(AudioOutputKind::Null);
    mci.SetDecoderPluginDirs({dir.path()});
    QString reason;
    EXPECT_FALSE(mci.Open(TestMedia::Tone(QStringLiteral("wma"), 1.0), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("解码插件"))) << reason.toStdString();
}
} // namespace
