#include "AudioTestSupport.h"

#include "audio/CMci.h"
#include "support/TryWait.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST(NoSoundOutputTest, OpenWithoutASoundServerWaitsForOneAndSaysSo)
{
    // Point the client library at a server that is not there (the program itself reads no
    // environment; libpulse does).
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray socket = "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("none")));
    ::setenv("PULSE_SERVER", socket.constData(), 1);

    const QString path = TestMedia::Tone(QStringLiteral("wav"), 1.0);
    CMci mci(AudioOutputKind::Pulse);
    int lost = 0;
    int back = 0;
    QObject::connect(&mci, &CMci::outputAvailable, &mci,
                     [&](bool available) { ++(available ? back : lost); });
    for (int attempt = 0; attempt < 2; ++attempt) {
        CAudioError error;
        QElapsedTimer clock;
        clock.start();
        // The file opens at once; its sound waits for a server.
        EXPECT_TRUE(mci.Open(path, &error)) << error;
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_TRUE(mci.IsOpen());
        EXPECT_EQ(mci.GetPath(), path);
        mci.Play();
        TRY_EQ(lost, 1);
        QThread::msleep(300);
        EXPECT_EQ(mci.GetStatus(CMci::MCI_STATUS_POSITION), 0u);
        EXPECT_FALSE(mci.IsAtEnd());
    }
    // The retries while the server stays away say nothing more.
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(back, 0);
    mci.Stop();
}
} // namespace
