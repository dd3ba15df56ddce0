/*
 * Checks that the player's progress bar draws pixel for pixel like a plain QProgressBar under
 * eight skin sheets. The fixture builds both bars in twin windows, and each test drives them to
 * the same value and compares grabs of the bar's area. A second test counts paint events, so
 * pending ones must be drained before counting starts.
 */
#include "app/CAdjustProgress.h"
#include "support/PaintCounter.h"
#include "support/TryWait.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
QString SkinSheet(const QString& name)
{
    // A sheet that cannot be opened comes back empty, which SetUp turns into a failure.
    QFile file(QStringLiteral(SONVIRA_SOURCE_DIR "/res/Skin/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The player's bar and a plain Qt bar of the same place and range, each on a window of its
// own in one skin: the plain one is what the bar looked like before it painted opaquely.
class AdjustProgressTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        const QString sheet = SkinSheet(QString::fromLatin1(GetParam()));
        ASSERT_FALSE(sheet.isEmpty());
        for (QDialog* window : {&ownWindow, &plainWindow}) {
            window->setStyleSheet(sheet);
            window->setFixedSize(260, 80);
        }
        // The window is the parent and deletes the bar, so the raw pointers need no cleanup.
        own = new CAdjustProgress(&ownWindow);
        plain = new QProgressBar(&plainWindow);
        plain->setTextVisible(false);
        for (QProgressBar* bar : {static_cast<QProgressBar*>(own), plain}) {
            bar->setObjectName(QStringLiteral("progressBar"));
            // 250 pixels for 10000 steps is 40 steps a pixel, so value 37 is under one pixel of
            // travel.
            bar->setGeometry(5, 30, 250, 9);
            bar->setRange(0, 10000);
        }
        for (QDialog* window : {&ownWindow, &plainWindow}) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    }

    QImage Shown(QDialog& window, QProgressBar* bar)
    {
        // Grabbing through the window includes the background behind the bar, which a wrong corner
        // would reveal.
        return window.grab(bar->geometry()).toImage();
    }

    QDialog ownWindow;
    QDialog plainWindow;
    CAdjustProgress* own = nullptr;
    QProgressBar* plain = nullptr;
};
} // namespace

TEST_P(AdjustProgressTest, LooksAsAPlainBarAtEveryValue)
{
    // The final 0 checks that going back from full leaves nothing behind.
    for (const int value : {0, 1, 37, 2500, 5003, 9999, 10000, 0}) {
        own->setValue(value);
        plain->setValue(value);
        EXPECT_EQ(Shown(ownWindow, own), Shown(plainWindow, plain)) << "value " << value;
    }
}

TEST_P(AdjustProgressTest, AMoveRepaintsTheBarAloneAndFollowsANewSkin)
{
    QApplication::processEvents();
    PaintCounter windowPaints(&ownWindow);
    PaintCounter barPaints(own);
    own->Follow(5000);
    TRY_TRUE(barPaints.paints > 0);
    // Gives a late window repaint its chance to arrive before the zero is checked.
    QApplication::processEvents();
    EXPECT_EQ(windowPaints.paints, 0) << "the window under the bar is not painted again";

    // A new skin: the bar shows the window's new background at its corners.
    const QString dark = QStringLiteral("QDialog { background: rgb(0, 0, 90); }");
    // Appended last, the rule wins over an equally specific one in the skin.
    ownWindow.setStyleSheet(ownWindow.styleSheet() + dark);
    plainWindow.setStyleSheet(plainWindow.styleSheet() + dark);
    plain->setValue(5000);
    EXPECT_EQ(Shown(ownWindow, own), Shown(plainWindow, plain));
}

INSTANTIATE_TEST_SUITE_P(Skins, AdjustProgressTest,
                         ::testing::Values("science.she", "itunes.she", "longhorn.she", "pixos.she",
                                           "skinh.she", "skinhs.she", "vista.she", "wish.she"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // Test names allow no dot, so "science.she" becomes "science".
                             std::string name(param.param);
                             return name.substr(0, name.find('.'));
                         });
