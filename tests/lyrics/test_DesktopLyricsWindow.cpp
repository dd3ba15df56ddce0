// The desktop lyrics window on the offscreen platform: what it draws where, and that moving
// the fill repaints a thin strip only.
#include "lyrics/CDesktopLyricsWindow.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Checks a CDesktopLyricsWindow by itself, without a device or a song, through its geometry, its
// pixels and its paint events. The fixture shows a window with two rows of text and two colours
// far apart; a test then changes something and reads RowRect, FillX or a grabbed image.
// CountColour looks for kText or kFill with a tolerance, since smoothed glyph edges blend colours,
// and PaintLog tells how much was repainted. The size test builds its own window because it has to
// start hidden.
const QColor kText(0x12, 0x3c, 0x3a);
const QColor kFill(0xe8, 0x20, 0x1c);

// Records the rectangles the window is asked to paint.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // False passes the event on, so the window still paints while it is being logged.
        return false;
    }
};

// A channel may differ by up to 39 and alpha must exceed 200, which drops the faint edges of
// glyphs. kText and kFill stay distinct: their reds, 0x12 and 0xe8, are 214 apart.
bool Near(QColor a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40 && a.alpha() > 200;
}

// How many opaque pixels of colour c lie in the columns [x0, x1) of rect.
int CountColour(const QImage& image, const QRect& rect, int x0, int x1, const QColor& c)
{
    int count = 0;
    // x0 and x1 count from the left edge of rect, not of the image, and an x1 beyond rect is cut
    // off at its right edge. QRect's bottom() and right() are the last row and column inside,
    // hence the <=.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left() + x0; x < rect.left() + x1 && x <= rect.right(); ++x)
            count += Near(image.pixelColor(x, y), c) ? 1 : 0;
    return count;
}

class DesktopLyricsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.SetColours(kText, kFill);
        window.SetPixelSize(30);
        window.SetRows(QStringLiteral("天青色等烟雨"), QStringLiteral("而我在等你"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Wherever the test's pointer is, it is not over the window (which would draw its panel).
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&window, &leave);
    }

    // grab paints the widget into a pixmap, so whatever lies behind the window on a screen does
    // not matter and clear places keep an alpha of 0.
    QImage Shot() { return window.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    CDesktopLyricsWindow window;
};

TEST_F(DesktopLyricsWindowTest, IsAFramelessTranslucentWindowOnTop)
{
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.objectName(), QStringLiteral("desktopLyrics"));
}

TEST_F(DesktopLyricsWindowTest, DrawsTheTopRowLeftAndTheBottomRowRight)
{
    const QRect top = window.RowRect(0);
    const QRect bottom = window.RowRect(1);
    EXPECT_LT(top.left(), window.width() / 4);
    EXPECT_GT(bottom.right(), window.width() * 3 / 4);
    EXPECT_GE(bottom.top(), top.bottom());
    const QImage image = Shot();
    // Fifty pixels tell drawn text from none without tying the test to one font.
    EXPECT_GT(CountColour(image, top, 0, top.width(), kText), 50);
    EXPECT_GT(CountColour(image, bottom, 0, bottom.width(), kText), 50);
    // The space between the words is clear.
    EXPECT_EQ(image.pixelColor(window.width() - 2, top.center().y()).alpha(), 0);
}

TEST_F(DesktopLyricsWindowTest, FillsTheSungPartInTheSecondColour)
{
    window.SetFill(0, 2, 3, 0.5); // two and a half characters of six
    const QRect top = window.RowRect(0);
    const int edge = window.FillX();
    // The six characters are equally wide, so the third one half sung puts the edge near 2.5 / 6
    // of the row, between these two bounds.
    EXPECT_GT(edge, top.width() * 2 / 6);
    EXPECT_LT(edge, top.width() * 3 / 6);
    const QImage image = Shot();
    // Two pixels on each side of the edge are left out, where both colours may meet in one glyph.
    EXPECT_GT(CountColour(image, top, 0, edge - 2, kFill), 50);
    EXPECT_EQ(CountColour(image, top, edge + 2, top.width(), kFill), 0);
    EXPECT_GT(CountColour(image, top, edge + 2, top.width(), kText), 50);
    EXPECT_EQ(CountColour(image, window.RowRect(1), 0, window.RowRect(1).width(), kFill), 0);

    window.SetFill(-1, 0, 0, 0.0);
    EXPECT_EQ(CountColour(Shot(), top, 0, top.width(), kFill), 0);
}

TEST_F(DesktopLyricsWindowTest, AStepOfTheFillRepaintsOnlyAThinStrip)
{
    window.SetFill(0, 1, 2, 0.0);
    QTest::qWait(20);
    // Installed after the first fill has had time to be painted, so that only the small step is
    // logged.
    PaintLog log(window);
    window.SetFill(0, 1, 2, 0.1);
    QTest::qWait(50);
    // Without this the loop would pass even if nothing had been painted.
    ASSERT_FALSE(log.rects.empty());
    for (const QRect& rect : log.rects) {
        // One character is about 30 pixels wide at this size, so a step of 0.1 moves the edge
        // about 3 pixels; the limit leaves some room around that.
        EXPECT_LE(rect.width(), 8) << "painted " << rect.width() << " px for a step of a few";
        EXPECT_LE(rect.height(), window.RowRect(0).height());
    }
    log.rects.clear();
    window.SetFill(0, 1, 2, 0.1); // no move, no paint
    QTest::qWait(50);
    EXPECT_TRUE(log.rects.empty());
}

TEST_F(DesktopLyricsWindowTest, ALineTooLongIsDrawnSmallerToFit)
{
    // Forty full-width characters would take about 1200 pixels at a size of 30.
    window.SetRows(QString(40, QChar(0x96E8)), QString());
    const QRect top = window.RowRect(0);
    EXPECT_LE(top.right(), window.width());
    // The lower bound keeps the line from being shrunk much further than it needs.
    EXPECT_GT(top.width(), window.width() / 2);
}

TEST_F(DesktopLyricsWindowTest, SizeColoursAndLockChangeWhatItShows)
{
    const int before = window.height();
    window.SetPixelSize(48);
    EXPECT_GT(window.height(), before);
    window.SetColours(QColor(Qt::white), kFill);
    EXPECT_GT(
        CountColour(Shot(), window.RowRect(0), 0, window.RowRect(0).width(), QColor(Qt::white)),
        50);

    const QPoint place(40, 50);
    window.move(place);
    // QWidget::setWindowFlags hides a window, so changing this flag can cost it its visibility and
    // its place; both are checked below.
    window.SetLocked(true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(window.isVisible()) << "locking keeps it shown";
    EXPECT_EQ(window.pos(), place) << "and in its place";
    window.SetLocked(false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
}

TEST_F(DesktopLyricsWindowTest, DraggingMovesItUnlessLocked)
{
    const QPoint start = window.pos();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(60, 30));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(60, 30));
    // The pointer went from (10, 10) to (60, 30) inside the window, a move of (50, 20).
    EXPECT_EQ(window.pos(), start + QPoint(50, 20));

    window.SetLocked(true);
    const QPoint locked = window.pos();
    // QTest sends these events straight to the widget, past the input-transparent flag, so the
    // window itself has to ignore them when locked.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(60, 30));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(window.pos(), locked);
}
TEST(DesktopLyricsWindowSizeTest, ASizeChosenWhileHiddenIsTheSizeItShowsAt)
{
    CDesktopLyricsWindow window;
    window.SetPixelSize(30);
    // Measured while hidden and before SetRows has been called.
    const QSize small = window.LaidOutSize();
    window.SetPixelSize(48);
    window.SetRows(QStringLiteral("天青色等烟雨"), QString());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), window.LaidOutSize());
    EXPECT_GT(window.height(), small.height());
    EXPECT_LE(window.RowRect(0).bottom(), window.height());

    window.hide();
    window.SetPixelSize(30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The rows hold text by now but small was measured without any, so this also shows that the
    // size follows the pixel size and not the words.
    EXPECT_EQ(window.size(), small);
}
} // namespace
