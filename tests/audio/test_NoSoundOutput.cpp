/*
 * Runs an engine with the real PulseAudio output against a server that cannot be reached, and
 * checks that opening fails quickly, names its reason and leaves the engine usable.
 */
#include "AudioTestSupport.h"

#include "audio/CMci.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST(NoSoundOutputTest, OpenWithoutASoundServerFailsWithAReason)
{
    // Point the client library at a server that is not there (the program itself reads no
    // environment; libpulse does).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing creates "none" in the fresh folder, so a connection to this socket fails.
    const QByteArray socket = "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("none")));
    ::setenv("PULSE_SERVER", socket.constData(), 1);

    const QString path = TestMedia::Tone(QStringLiteral("wav"), 1.0);
    CMci mci(AudioOutputKind::Pulse);
    // The second round shows that one failed open does not spoil the next.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString reason;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(mci.Open(path, &reason));
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_TRUE(reason.contains(QStringLiteral("声音输出"))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(path));
        EXPECT_FALSE(mci.IsOpen());
        EXPECT_EQ(mci.GetPath(), path);
        mci.Play();
        EXPECT_EQ(mci.GetStatus(CMci::MCI_STATUS_POSITION), 0u);
    }
}
} // namespace
