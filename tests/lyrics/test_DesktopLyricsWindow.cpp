// The desktop lyrics window on the offscreen platform: what it draws where, that moving the
// fill repaints a thin strip only, and that without a compositor it is shaped to its words.
#include "lyrics/CDesktopLyricsWindow.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Shows a desktop lyrics window on screen and checks its row rectangles, flags, pixels, mask and
// paint requests. The fixture lays out and shows a two-row window in the two colours below, and
// the tests then change it through its setters and compare a grabbed picture with what RowRect and
// FillX report. With compositing off, the picture painted without regard to the mask is compared
// pixel by pixel with the mask itself. The last two tests build their own window because they need
// changes made before it is first shown.
const QColor kText(0x12, 0x3c, 0x3a);
const QColor kFill(0xe8, 0x20, 0x1c);

// Records the rectangles the window is asked to paint.
class PaintLog : public QObject
{
public:
    // Qt drops an event filter when the filter object is destroyed, so the log may go out of scope
    // before the widget does. It sees only paints delivered after it is built.
    explicit PaintLog(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // rect() is the bounding rectangle of the area to repaint, so scattered small updates
        // merged into one event show up here as one wide rectangle.
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        // Returning false passes the event on, so the window still paints while it is being
        // watched.
        return false;
    }
};

// Antialiasing blends glyph edges, so each channel may differ by up to 39. The two test colours
// stay apart even so: their reds are 18 and 232. The alpha test drops faint edge pixels, and the
// alpha of b plays no part.
bool Near(QColor a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40 && a.alpha() > 200;
}

// How many opaque pixels of colour c lie in the columns [x0, x1) of rect.
int CountColour(const QImage& image, const QRect& rect, int x0, int x1, const QColor& c)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence the <= tests. The
    // columns are counted from the left of rect, not of the image, and an x1 beyond the rect is
    // cut off at its right edge.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left() + x0; x < rect.left() + x1 && x <= rect.right(); ++x)
            count += Near(image.pixelColor(x, y), c) ? 1 : 0;
    return count;
}

// What the window paints, whatever its mask.
QImage Painted(CDesktopLyricsWindow& window)
{
    QImage image(window.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and render() draws over what is there, so without this
    // the unpainted parts would not read as clear.
    image.fill(Qt::transparent);
    // IgnoreMask makes the pixels that the mask cuts away appear here, which is what lets them be
    // counted as hidden. DrawWindowBackground is left out, so no widget background is filled in
    // behind the words.
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

// The window's mask as an image: opaque where the mask lets the window show.
QImage MaskImage(const CDesktopLyricsWindow& window)
{
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // For a QWidget an empty mask means no mask at all, which this picture could not tell from a
    // window hidden entirely. The caller rules that case out first.
    painter.setClipRegion(window.mask());
    painter.fillRect(image.rect(), Qt::black);
    return image;
}

// Nothing is painted within `reach` pixels of (x, y).
bool FarFromInk(const QImage& painted, int x, int y, int reach)
{
    // A reach of 2 looks at a square of 5 by 5 pixels, the pixel itself included.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p(x + dx, y + dy);
            // Points off the image count as unpainted, and the test keeps pixel() within its
            // range. Even the faintest alpha counts as ink.
            if (painted.rect().contains(p) && qAlpha(painted.pixel(p)) != 0)
                return false;
        }
    return true;
}

// Every pixel of the words (and their rim) drawn solid shows, and none far from what is drawn:
// between the letters, between the rows, beside the shorter row.
void ExpectShapedToTheWords(CDesktopLyricsWindow& window)
{
    // A failed ASSERT leaves only this helper; the test that called it carries on with its next
    // line.
    ASSERT_FALSE(window.mask().isEmpty()) << "no shape: the window shows as a box";
    const QImage painted = Painted(window);
    const QImage shown = MaskImage(window);
    int solid = 0, hidden = 0, clear = 0, shownClear = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x) {
            const bool inMask = qAlpha(shown.pixel(x, y)) != 0;
            // Half-transparent pixels, and clear ones within 2 pixels of ink, fall in neither
            // group, so the mask may go either way along the soft edge of the letters.
            if (qAlpha(painted.pixel(x, y)) == 255) {
                ++solid;
                hidden += inMask ? 0 : 1;
            } else if (FarFromInk(painted, x, y, 2)) {
                ++clear;
                shownClear += inMask ? 1 : 0;
            }
        }
    // Without this floor, and the one on clear pixels below, a blank or completely filled picture
    // would pass with nothing compared.
    EXPECT_GT(solid, 500) << "the words are drawn";
    EXPECT_EQ(hidden, 0) << "solid pixels of the words cut away";
    EXPECT_GT(clear, painted.width() * painted.height() / 3) << "room around the words";
    EXPECT_EQ(shownClear, 0) << "pixels far from the words would show as a box";
}

// Googletest builds a new fixture for each test, so no colour, lock or mask carries over from one
// to the next.
class DesktopLyricsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.SetColours(kText, kFill);
        window.SetPixelSize(30);
        window.SetRows(QStringLiteral("天青色等烟雨"), QStringLiteral("而我在等你"));
        window.show();
        // A failed ASSERT in SetUp keeps the test body from running on a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Wherever the test's pointer is, it is not over the window (which would draw its panel).
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&window, &leave);
    }

    // grab() renders at once instead of waiting for a paint event, so a test can take a picture
    // straight after a setter.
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
    // The rows may touch, sharing one pixel row at the most.
    EXPECT_GE(bottom.top(), top.bottom());
    const QImage image = Shot();
    EXPECT_GT(CountColour(image, top, 0, top.width(), kText), 50);
    EXPECT_GT(CountColour(image, bottom, 0, bottom.width(), kText), 50);
    // The space between the words is clear.
    EXPECT_EQ(image.pixelColor(window.width() - 2, top.center().y()).alpha(), 0);
}

TEST_F(DesktopLyricsWindowTest, FillsTheSungPartInTheSecondColour)
{
    window.SetFill(0, 2, 3, 0.5); // two and a half characters of six
    const QRect top = window.RowRect(0);
    // FillX counts from the left of the row, like the columns of CountColour. For a row 180 pixels
    // wide the edge must fall between 60 and 90.
    const int edge = window.FillX();
    EXPECT_GT(edge, top.width() * 2 / 6);
    EXPECT_LT(edge, top.width() * 3 / 6);
    const QImage image = Shot();
    // Two pixels on each side of the edge are left out, since the colours may blend there.
    EXPECT_GT(CountColour(image, top, 0, edge - 2, kFill), 50);
    EXPECT_EQ(CountColour(image, top, edge + 2, top.width(), kFill), 0);
    EXPECT_GT(CountColour(image, top, edge + 2, top.width(), kText), 50);
    EXPECT_EQ(CountColour(image, window.RowRect(1), 0, window.RowRect(1).width(), kFill), 0);

    // Row -1 takes the fill off both rows.
    window.SetFill(-1, 0, 0, 0.0);
    EXPECT_EQ(CountColour(Shot(), top, 0, top.width(), kFill), 0);
}

TEST_F(DesktopLyricsWindowTest, AStepOfTheFillRepaintsOnlyAThinStrip)
{
    window.SetFill(0, 1, 2, 0.0);
    // The paint for the first SetFill has to be over before the log starts, or its larger area
    // would be taken for the small step.
    QTest::qWait(20);
    PaintLog log(window);
    // A tenth of one character at 30 pixels is about 3 pixels, which leaves some room under the
    // limit of 8.
    window.SetFill(0, 1, 2, 0.1);
    QTest::qWait(50);
    ASSERT_FALSE(log.rects.empty());
    for (const QRect& rect : log.rects) {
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
    window.SetRows(QString(40, QChar(0x96E8)), QString());
    const QRect top = window.RowRect(0);
    EXPECT_LE(top.right(), window.width());
    // The row may shrink only as far as needed: it still has to take more than half the window.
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
    // Qt hides a shown widget when its window flags change, so locking has to bring the window
    // back, and at the same place.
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
    // The window moves by the distance from press to move: 60 - 10 = 50 across and 30 - 10 = 20
    // down. The release adds nothing.
    EXPECT_EQ(window.pos(), start + QPoint(50, 20));

    window.SetLocked(true);
    // Read after locking, so that only the drag itself can make a difference.
    const QPoint locked = window.pos();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(60, 30));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(window.pos(), locked);
}
TEST_F(DesktopLyricsWindowTest, WithoutACompositorOnlyTheWordsShow)
{
    EXPECT_TRUE(window.IsCompositing()) << "the offscreen platform composites";
    EXPECT_TRUE(window.mask().isEmpty()) << "composited, it is translucent and not shaped";

    window.SetCompositing(false);
    ExpectShapedToTheWords(window);
    // Far out in the gap beside the top row's words, and between the two rows' words.
    const QRect top = window.RowRect(0);
    const QRect bottom = window.RowRect(1);
    // A mask that was merely the window's box, or one band per row, would contain these points.
    EXPECT_FALSE(window.mask().contains(QPoint(top.right() + 20, top.center().y())));
    EXPECT_FALSE(window.mask().contains(QPoint(bottom.left() - 20, bottom.center().y())));

    window.SetCompositing(true);
    EXPECT_TRUE(window.mask().isEmpty()) << "a compositor that starts lifts the shape";
}

TEST_F(DesktopLyricsWindowTest, TheShapeFollowsTheLinesNotTheFill)
{
    window.SetCompositing(false);
    // Kept as the shape to compare with: equal after a fill, different after new rows.
    const QRegion first = window.mask();
    // The sung part is drawn in the same outline: the fill moving keeps the shape.
    window.SetFill(0, 2, 3, 0.5);
    EXPECT_EQ(window.mask(), first);

    window.SetRows(QStringLiteral("一"), QStringLiteral("天青色等烟雨而我在等你"));
    EXPECT_NE(window.mask(), first);
    ExpectShapedToTheWords(window);

    // The size changes while the shape is in use, so the mask has to be rebuilt for the larger
    // letters.
    window.SetPixelSize(44);
    ExpectShapedToTheWords(window);
}

TEST_F(DesktopLyricsWindowTest, WithoutWordsAndWithoutACompositorNothingShows)
{
    window.SetCompositing(false);
    window.SetRows(QString(), QString());
    ASSERT_FALSE(window.mask().isEmpty()) << "an empty mask would show the whole box";
    const QRect shown = window.mask().boundingRect();
    // The mask may not be empty, so a single pixel is the least that can show.
    EXPECT_LE(shown.width() * shown.height(), 1);
}

TEST(DesktopLyricsWindowShapeTest, ShapedWhenShownAfterChangesWhileHidden)
{
    CDesktopLyricsWindow window;
    // Compositing, size and rows are all set before the first show, so the mask has to fit the
    // final layout when the window appears.
    window.SetCompositing(false);
    window.SetPixelSize(36);
    window.SetRows(QStringLiteral("天青色等烟雨"), QStringLiteral("而我在等你"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window, &leave);
    ExpectShapedToTheWords(window);
}

TEST(DesktopLyricsWindowSizeTest, ASizeChosenWhileHiddenIsTheSizeItShowsAt)
{
    CDesktopLyricsWindow window;
    window.SetPixelSize(30);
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
    // small was measured before there were any rows, so this also holds the size to the pixel size
    // alone, not to the words.
    EXPECT_EQ(window.size(), small);
}
} // namespace
