/*
 * Checks which press and release pairs on a watched widget count as one click, and which presses
 * travel on to its parent. For every case a new child widget sits in a PressCounter and gets
 * simulated mouse events; a signal spy and the parent's counter then give the two results. A left
 * press stays with the child even when its release lands outside.
 */
#include "controls/CClickDetector.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{
// A parent that counts the presses its child passed up to it.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        QWidget::mousePressEvent(event);
    }
};

TEST(ClickDetector, ALeftPressReleasedInsideIsAClickAndGoesNoFurther)
{
    struct Case
    {
        const char* name;
        Qt::MouseButton button;
        QPoint release;
        int clicks;
        int pressesPassedUp;
    };
    // The watched widget is 80 by 20, so in its own coordinates (79, 19) is the last point inside
    // and x = 80 is the first one outside.
    const Case cases[] = {
        {"left, released inside", Qt::LeftButton, QPoint(30, 10), 1, 0},
        {"left, released at the last pixel", Qt::LeftButton, QPoint(79, 19), 1, 0},
        {"left, dragged off to the right", Qt::LeftButton, QPoint(80, 10), 0, 0},
        {"left, dragged off above", Qt::LeftButton, QPoint(30, -5), 0, 0},
        {"right", Qt::RightButton, QPoint(30, 10), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressCounter parent;
        parent.resize(200, 100);
        auto* widget = new QWidget(&parent);
        widget->setGeometry(10, 10, 80, 20);
        auto* detector = new CClickDetector(widget);
        QSignalSpy clicked(detector, &CClickDetector::clicked);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

        QTest::mousePress(widget, c.button, {}, QPoint(30, 10));
        QTest::mouseRelease(widget, c.button, {}, c.release);
        EXPECT_EQ(clicked.size(), c.clicks);
        EXPECT_EQ(parent.presses, c.pressesPassedUp);
    }
}
} // namespace
