// The file chooser on a mount whose listings block (stall_fs, mounted by stuck_file.sh), as a
// dead network share does: going there is given up within the chooser's bound with a word why,
// the folder shown stays, and once the mount answers again it lists as any other.
#include "fault/StallControl.h"
#include "platform/CFileChooser.h"
#include "platform/ChooserScript.h"
#include "support/TryWait.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>

namespace
{
// Generous: it tells "gave up" from "waited for the mount", not fast from slow.
constexpr qint64 kSlackMs = 2000;
constexpr auto kWatchdog = std::chrono::seconds(20);

class StuckChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StallMountFromEnvironment(&m_mount, &m_backing))
            GTEST_SKIP() << kNotThroughStallScript;
        m_control = std::make_unique<StallControl>(m_mount);
        ASSERT_TRUE(m_control->Thaw());
        m_watchdog = std::make_unique<StallWatchdog>(*m_control, kWatchdog);
    }

    void TearDown() override
    {
        if (!m_control)
            return;
        m_control->Thaw();
        // The listing left behind lets the mount go once it returns.
        TRY_TRUE_WITHIN(m_control->Waiting() == 0 && m_control->Open() == 0, 10000);
        m_watchdog.reset();
    }

    QString m_mount;
    QString m_backing;
    std::unique_ptr<StallControl> m_control;
    std::unique_ptr<StallWatchdog> m_watchdog;
};
} // namespace

TEST_F(StuckChooserTest, AFolderThatDoesNotAnswerIsGivenUpWithinTheBound)
{
    QFile served(QDir(m_backing).filePath(QStringLiteral("甲.mp3")));
    ASSERT_TRUE(served.open(QIODevice::WriteOnly));
    served.close();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    CFileChooser chooser(CFileChooser::Mode::Open);
    ASSERT_TRUE(chooser.GoTo(home.path()));

    ASSERT_TRUE(m_control->Freeze());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(chooser.GoTo(m_mount));
    EXPECT_LT(timer.elapsed(), CFileChooser::kListBound.count() + kSlackMs);
    EXPECT_GE(m_control->Waiting(), 1) << "the listing was let go before the chooser gave up";
    EXPECT_EQ(chooser.Folder(), home.path());
    auto* status = chooser.findChild<QLabel*>(QStringLiteral("statusLabel"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().contains(QStringLiteral("没有回应")))
        << status->text().toStdString();

    ASSERT_TRUE(m_control->Thaw());
    TRY_TRUE_WITHIN(m_control->Waiting() == 0 && m_control->Open() == 0, 10000);
    ASSERT_TRUE(chooser.GoTo(m_mount));
    EXPECT_TRUE(ShownNames(chooser).contains(QStringLiteral("甲.mp3")));
}
