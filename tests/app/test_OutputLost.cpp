// The player window while its sound output has no sound server: the title, the tray tip and the
// desktop's media controls say so, and once a server answers the song plays by itself and is
// named again. The window plays through the Pulse output to a private PulseAudio server started
// here (with a null sink) behind a socket the client library is pointed at.
#include "PlayerFixture.h"

#include "base/FileName.h"
#include "controls/CScrollStatic.h"
#include "desktop/CDesktopIntegration.h"
#include "mpris/MprisClient.h"
#include "platform/PrivateBus.h"
#include "shell/FakeTrayIcon.h"
#include "support/ChildProcess.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
const QString kLost = QStringLiteral("声音输出已断开");

class OutputLostTest : public PlayerFixture
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ASSERT_TRUE(m_home.isValid());
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        // The server and the client library keep their files in the test's own folder and never
        // meet the desktop's server; no server is there yet.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            ::setenv(name, QFile::encodeName(m_home.path()).constData(), 1);
        ::setenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + Socket()).constData(),
                 1);
        output = AudioOutputKind::Pulse;
        tray = &fakeTray;
        song = TestMedia::Tone(QStringLiteral("wav"), 20.0);
    }

    void TearDown() override
    {
        // The window still talks to the tray and the bus when it closes.
        desktop.reset();
        dlg.reset();
    }

    QString Socket() const { return QDir(m_home.path()).filePath(QStringLiteral("pulse.socket")); }

    void StartServer()
    {
        server = std::make_unique<ChildProcess>(
            QStringLiteral("pulseaudio"),
            QStringList{QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                        QStringLiteral("--system=false"), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                        QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error"),
                        QStringLiteral("--load=module-null-sink sink_name=test"),
                        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 "
                                       "socket=") +
                            Socket()});
        ASSERT_TRUE(server->Started());
    }

    QString TrayTip() const
    {
        return fakeTray.calls.empty() ? QString() : fakeTray.calls.back().tip;
    }
    QString Status() { return client->Get(QStringLiteral("PlaybackStatus")).toString(); }
    QString MprisTitle()
    {
        return client->Metadata().value(QStringLiteral("xesam:title")).toString();
    }

    QTemporaryDir m_home;
    FakeTrayIcon fakeTray;
    PrivateBus bus;
    std::unique_ptr<CDesktopIntegration> desktop;
    std::unique_ptr<MprisClient> client;
    std::unique_ptr<ChildProcess> server;
    QString song;
};

TEST_F(OutputLostTest, TheWindowSaysTheOutputIsLostAndPlaysOnceAServerAnswers)
{
    CSonviraDlg& window = Start();
    Seam(window).m_settings.bAnimated = false;
    desktop = std::make_unique<CDesktopIntegration>(window, bus.Connect());
    client = std::make_unique<MprisClient>(bus.Connect());
    window.OpenAndPlay(song);
    EXPECT_TRUE(window.Player().Device().IsOpen());

    TRY_EQ(Seam(window).m_titleLabel->Text(), kLost);
    EXPECT_EQ(TrayTip(), kLost);
    TRY_EQ(Status(), QStringLiteral("Paused"));
    EXPECT_EQ(MprisTitle(), kLost);
    EXPECT_EQ(window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION), 0u);

    StartServer();
    const QString name = QFileInfo(song).fileName();
    TRY_EQ_WITHIN(Seam(window).m_titleLabel->Text(), FileName::Display(song), 30000);
    EXPECT_EQ(TrayTip(), FileName::Display(song));
    TRY_EQ(Status(), QStringLiteral("Playing"));
    EXPECT_EQ(MprisTitle(), name);
    TRY_TRUE_WITHIN(window.Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) >= 500, 10000);
    window.OnStop();
}
} // namespace

// MprisClient.h lives beside the platform tests; its moc output is compiled here.
#include "../mpris/moc_MprisClient.cpp"
