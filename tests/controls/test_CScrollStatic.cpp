/*
 * Runs the scrolling label as a real widget in a window on screen, checking its timer, pointer
 * handling, colours and painting. The motion keeps the current position, changed by ticks or Step,
 * apart from the last drawn one, changed by paints, so tests wait for the event loop before
 * reading the latter. Pixels are read by grabbing the label or the window. Hover and leave events
 * are sent directly, so no real pointer is needed.
 */
#include "controls/CScrollStatic.h"
#include "controls/ScrollPaintLog.h"
#include "support/PaintCounter.h"
#include "support/TryWait.h"

#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Text edges are smoothed, so a red text shows as pixels that are clearly red, not all pure red.
bool HasRedPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // All three limits are needed: white and light grey have a high red too, but their
            // green and blue are just as high.
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 160 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// A window holding one 114 x 18 label, shown on the offscreen screen.
class ScrollStaticTest : public ::testing::Test
{
protected:
    // The window is the label's parent and deletes it, so the fixture never does.
    void SetUp() override
    {
        window.resize(200, 60);
        label = new CScrollStatic(&window);
        label->setGeometry(10, 10, 114, 18);
    }

    // Waits for the first paint as well as for the window, because steps before that paint are
    // ignored. Label settings that have to hold at the first paint belong before this call.
    void Show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        TRY_TRUE(label->Motion().IsPainted());
    }

    void Hover()
    {
        // The point lies inside the 114 x 18 label. sendEvent delivers at once, so the colour and
        // the pause can be checked on return, and the event may live on the stack.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &move);
    }

    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(label, &leave);
    }

    QDialog window;
    CScrollStatic* label = nullptr;
};
} // namespace

TEST_F(ScrollStaticTest, TicksMoveTheTextLeftByTheStep)
{
    label->SetText(QStringLiteral("一首很长很长很长很长的歌曲名字.mp3"));
    Show();
    label->StartScroll(2, 20);
    label->SetDirection(0);
    label->SetPosY(0);
    // Several timer ticks may pass before the wait ends, so the exact place is unknown. Starting
    // at 3 with steps of 2, the distance covered must be even: at -5 it is 8.
    TRY_TRUE(label->Motion().LastX() <= -5);
    EXPECT_EQ((3 - label->Motion().LastX()) % 2, 0);
    EXPECT_EQ(label->Motion().LastY(), 0);
}

TEST_F(ScrollStaticTest, WithOwnerTicksOnlyStepMovesTheTextAndTheHoverStillPausesIt)
{
    label->SetText(QStringLiteral("一首很长很长很长很长的歌曲名字.mp3"));
    Show();
    label->SetOwnerTicks(true);
    label->StartScroll(2, 20);
    label->SetDirection(0);
    const int home = label->Motion().CurX();
    // Five intervals of 20 ms, time enough for a running timer to show itself.
    QTest::qWait(100);
    EXPECT_EQ(label->Motion().CurX(), home) << "the label's own timer must not run";

    label->Step();
    label->Step();
    EXPECT_EQ(label->Motion().CurX(), home - 4);
    // Step moves the current position at once; the drawn one follows with the next paint.
    TRY_EQ(label->Motion().LastX(), home - 4);

    Hover();
    // The hover makes the label measure its text again. Without this wait the step could be
    // refused for lack of a measurement, and the pause would not be what is tested.
    TRY_TRUE(label->Motion().IsMeasured());
    label->Step();
    EXPECT_EQ(label->Motion().CurX(), home - 4) << "paused under the pointer";
    Leave();
    // Waits again, this time so that the step is accepted.
    TRY_TRUE(label->Motion().IsMeasured());
    label->Step();
    EXPECT_EQ(label->Motion().CurX(), home - 6);
}

TEST_F(ScrollStaticTest, AChangedTextIsDrawnNotTheCachedOne)
{
    // The label draws from a cached picture of its text: a new text, or a new colour, must
    // show the new one.
    window.setStyleSheet(QStringLiteral("QWidget { background: white; }"));
    label->SetText(QStringLiteral("甲"));
    label->SetTextColor(QColor(0, 0, 255));
    Show();
    // Grabbing paints the label there and then, so a change of colour can be checked without
    // waiting for the event loop.
    const auto inked = [this](auto test) {
        const QImage image = label->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    };
    const auto blue = [](const QColor& c) { return c.blue() > 160 && c.red() < 90; };
    // The limit for green is lower than for blue because the green set below is only 160 at full
    // strength.
    const auto green = [](const QColor& c) {
        return c.green() > 100 && c.red() < 90 && c.blue() < 90;
    };
    EXPECT_TRUE(inked(blue));
    label->SetTextColor(QColor(0, 160, 0));
    EXPECT_TRUE(inked(green));
    // Blue left over would mean that the picture made for the former colour was still in use.
    EXPECT_FALSE(inked(blue));
    const QImage before = label->grab().toImage();
    label->SetText(QStringLiteral("乙乙乙乙"));
    TRY_EQ(label->ShownText(), QStringLiteral("乙乙乙乙"));
    EXPECT_NE(label->grab().toImage(), before);
}

TEST_F(ScrollStaticTest, StopScrollKeepsThePositionAndDrawsAtHome)
{
    label->SetText(QStringLiteral("一首很长很长很长很长的歌曲名字.mp3"));
    Show();
    label->StartScroll(2, 20);
    label->SetDirection(0);
    TRY_TRUE(label->Motion().CurX() <= -5);

    label->StopScroll();
    // Read after the stop, since ticks may have carried the text beyond -5 by then.
    const int stoppedAt = label->Motion().CurX();
    label->update();
    // The drawn position returns to 3 while the current one keeps its value. The wait of 150 ms
    // then spans seven intervals, in which a live timer would have moved it.
    TRY_EQ(label->Motion().LastX(), 3);
    QTest::qWait(150);
    EXPECT_EQ(label->Motion().CurX(), stoppedAt);
    EXPECT_FALSE(label->IsScrolling());
}

TEST_F(ScrollStaticTest, PointerPausesTheTextInRedAndLeavingResumesInItsOwnColour)
{
    label->SetText(QStringLiteral("一首很长很长很长很长的歌曲名字.mp3"));
    Show();
    label->StartScroll(2, 20);
    label->SetDirection(0);
    TRY_TRUE(label->Motion().CurX() <= -1);

    Hover();
    EXPECT_EQ(label->TextColor(), QColor(255, 0, 0));
    // The hover has already taken effect, so this value must hold through the whole wait.
    const int pausedAt = label->Motion().CurX();
    QTest::qWait(150);
    EXPECT_EQ(label->Motion().CurX(), pausedAt);
    EXPECT_TRUE(label->IsScrolling());
    // Pure red comes only from the text: the window behind is grey.
    EXPECT_TRUE(HasRedPixel(window.grab().toImage()));

    Leave();
    // With no colour set on the label, the one to go back to is the palette's.
    EXPECT_EQ(label->TextColor(), label->palette().color(QPalette::WindowText));
    TRY_TRUE(label->Motion().CurX() < pausedAt);
    EXPECT_FALSE(HasRedPixel(window.grab().toImage()));
}

TEST_F(ScrollStaticTest, PointerOverAnIdleLabelDoesNotStartIt)
{
    label->SetText(QStringLiteral("单击此处打开文件..."));
    Show();
    Hover();
    EXPECT_EQ(label->TextColor(), QColor(255, 0, 0));
    Leave();
    EXPECT_EQ(label->TextColor(), label->palette().color(QPalette::WindowText));
    QTest::qWait(100);
    EXPECT_EQ(label->Motion().LastX(), 3);
    EXPECT_FALSE(label->Motion().TimerRunning());
}

TEST_F(ScrollStaticTest, LeftClickReleasedInsideIsAClick)
{
    label->SetText(QStringLiteral("单击此处打开文件..."));
    Show();
    QSignalSpy spy(label, &CScrollStatic::clicked);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    // The right button goes through the same press and release but must add nothing to the count.
    QTest::mouseClick(label, Qt::RightButton, Qt::NoModifier, QPoint(20, 8));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ScrollStaticTest, TheParentsCurrentBackgroundShowsBehindTheText)
{
    label->SetText(QStringLiteral("a"));
    window.setStyleSheet(QStringLiteral("QDialog { background-color: rgb(0, 128, 0); }"));
    Show();
    // Right of the short text, inside the label.
    const QPoint spot = label->geometry().topLeft() + QPoint(100, 14);
    EXPECT_EQ(window.grab().toImage().pixelColor(spot), QColor(0, 128, 0));

    // Another skin: the label shows the new background, not what it saw first.
    window.setStyleSheet(QStringLiteral("QDialog { background-color: rgb(0, 0, 200); }"));
    EXPECT_EQ(window.grab().toImage().pixelColor(spot), QColor(0, 0, 200));
}

TEST_F(ScrollStaticTest, OpaqueLabelFillsWithItsBackgroundColour)
{
    label->SetText(QStringLiteral("a"));
    label->SetTransparent(false);
    label->SetBkColor(QColor(10, 20, 30));
    Show();
    const QPoint spot = label->geometry().topLeft() + QPoint(100, 14);
    EXPECT_EQ(window.grab().toImage().pixelColor(spot), QColor(10, 20, 30));
}

TEST_F(ScrollStaticTest, CaptionIsDrawnFromTheFirstPaint)
{
    auto* captioned = new CScrollStatic(QStringLiteral("临时主页"), &window);
    // Placed below the fixture's own label, which ends at y 27, so the two do not overlap.
    captioned->setGeometry(10, 30, 114, 18);
    captioned->StartScroll(5, 100);
    captioned->SetDirection(0);
    captioned->SetPosY(0);
    // The caption is held as the text from the start but counts as shown only once it has been
    // painted.
    EXPECT_EQ(captioned->ShownText(), QString());
    // Must be installed before the window is shown, or the first paint, the one checked here, is
    // missed.
    ScrollPaintLog log(captioned);
    Show();
    TRY_TRUE(log.paints.size() >= 3);
    EXPECT_EQ(log.paints[0].x, 3);
    EXPECT_EQ(log.paints[0].y, 0);
    EXPECT_EQ(log.paints[0].text, QStringLiteral("临时主页"));
    EXPECT_LT(log.paints.back().x, 3);
}

TEST_F(ScrollStaticTest, LeavingGivesBackTheStyleSheetsColourOnADarkWindow)
{
    // A dark skin: light text on a near-black window. Black after a hover could not be read.
    window.setStyleSheet(QStringLiteral("QDialog { background: #121212; }"
                                        "CScrollStatic { color: #e4e4e4; }"));
    label->SetText(QStringLiteral("单击此处打开文件..."));
    Show();
    const QColor own = label->TextColor();
    // Stops here if the style sheet did not reach the label, as the comparisons after the hover
    // would then prove nothing.
    ASSERT_EQ(own, QColor(0xe4, 0xe4, 0xe4));
    Hover();
    EXPECT_EQ(label->TextColor(), QColor(255, 0, 0)) << "the hover colour stays red";
    Leave();
    EXPECT_EQ(label->TextColor(), own);

    label->repaint();
    const QImage image = window.grab(label->geometry()).toImage();
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            light += image.pixelColor(x, y).lightness() > 160 ? 1 : 0;
    EXPECT_GT(light, 20) << "the text is drawn light again";
}

TEST_F(ScrollStaticTest, AnOwnColourComesBackAfterTheHover)
{
    label->SetText(QStringLiteral("单击此处打开文件..."));
    label->SetTextColor(QColor(0, 0, 255));
    Show();
    Hover();
    EXPECT_EQ(label->TextColor(), QColor(255, 0, 0));
    Leave();
    EXPECT_EQ(label->TextColor(), QColor(0, 0, 255));
}

namespace
{

// A background that differs at every pixel under the label, so a picture of it taken at the
// wrong place or size shows.
const QString kGradientSheet =
    QStringLiteral("QDialog { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #ffffff, "
                   "stop:0.5 #2080c0, stop:1 #d3f1ee); } CScrollStatic { color: #007a74; }");
} // namespace

TEST_F(ScrollStaticTest, AStepRepaintsTheLabelAloneNotTheWindowUnderIt)
{
    window.setStyleSheet(kGradientSheet);
    label->SetText(QStringLiteral("一首很长很长很长很长的歌曲名字.mp3"));
    label->SetOwnerTicks(true);
    label->StartScroll(2, 100);
    label->SetDirection(0);
    Show();
    // Lets paints still pending from showing the window finish before the counter exists, so that
    // they are not blamed on a step.
    QApplication::processEvents();
    PaintCounter windowPaints(&window);
    ScrollPaintLog log(label);
    for (int i = 0; i < 3; ++i) {
        label->Step();
        // Waits for the paint of each step before the next one. Qt merges repaint requests that
        // come close together, and three steps could end in fewer paints.
        TRY_EQ(log.paints.size(), static_cast<size_t>(i + 1));
    }
    // Qt paints the parent beneath a child that is not opaque, so a count of 0 shows that the
    // label supplies its own background.
    EXPECT_EQ(windowPaints.paints, 0);
}

TEST_F(ScrollStaticTest, TheScrolledTextLooksAsDrawnStraightOverTheWindow)
{
    // What the label shows at each place on its way equals the window's own background under
    // it with the text drawn on it there; after a new skin and a move as well.
    window.setStyleSheet(kGradientSheet);
    label->SetText(QStringLiteral("一首很长的歌曲名字 Song.mp3"));
    label->SetOwnerTicks(true);
    label->StartScroll(2, 100);
    label->SetDirection(0);
    label->SetPosY(0);
    Show();
    // Each case paints the label at once, but a move: the label must see to that itself.
    const auto expectPlain = [this](const char* when, bool repaint = true) {
        if (repaint)
            label->repaint();
        const CScrollMotion& motion = label->Motion();
        // Hidden, so that the grab has just the window's background in the label's place.
        label->hide();
        QImage expected = window.grab(label->geometry()).toImage();
        label->show();
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&expected);
            painter.setFont(label->font());
            painter.setPen(label->TextColor());
            // drawText takes the baseline, while the motion holds the top of the text, hence the
            // added ascent.
            painter.drawText(QPoint(motion.LastX(), motion.LastY() + label->fontMetrics().ascent()),
                             motion.Shown());
        }
        EXPECT_EQ(window.grab(label->geometry()).toImage(), expected)
            << when << " at x " << motion.LastX();
    };
    // The counts add up, as the text is not sent home in between: 0, 1, 8, 38 and 118 steps in
    // total.
    for (const int steps : {0, 1, 7, 30, 80}) {
        for (int i = 0; i < steps; ++i)
            label->Step();
        expectPlain("scrolled");
    }
    window.setStyleSheet(
        QStringLiteral("QDialog { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #101010, stop:1 #e0a000); } CScrollStatic { color: #e4e4e4; }"));
    expectPlain("after a new skin");
    label->move(40, 25);
    {
        // The event loop has not run since the move above, so the log is in time to see the paint
        // that follows.
        ScrollPaintLog log(label);
        label->move(40, 25);
        TRY_TRUE(!log.paints.empty());
    }
    expectPlain("moved", false);
    // The gradient stretches with the window, so the background under the label changes although
    // the label keeps its place and size.
    window.resize(260, 90);
    expectPlain("in a resized window");
}
