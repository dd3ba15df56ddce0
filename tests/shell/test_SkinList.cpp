/*
 * Checks the skin dialog through what a user sees and does: list items are grabbed as images and
 * compared with the expected pictures and colours, and synthetic mouse and key events stand in for
 * input. The fixture shows a fresh dialog for each test and takes the list from it, while the key
 * test builds its own dialogs. Item rectangles, grabs and mouse positions all share the viewport's
 * coordinates, so an item has to be scrolled into view before its rectangle is used. Choices are
 * observed through the dialog's skinChosen signal and the pointer's state through HotRow, where -1
 * means that no button is hot.
 */
#include "platform/DialogLayout.h"
#include "shell/CSkinDlg.h"
#include "shell/CSkinItem.h"
#include "shell/CSkinItemDelegate.h"
#include "shell/CSkinList.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
using DialogLayout::Rect;

// What one list item must hold; its position in kRows is the row it is compared with.
struct Row
{
    const char* caption;
    const char* name;
    int icon;
};

// The order matters, because a row's index is also the number skinChosen must carry for it. Texts
// are compared exactly: the first caption is empty, and the spaces around the second must survive
// untrimmed. The icon number is also the file name of the picture, so 139 is drawn from
// :/icons/139.png.
const Row kRows[] = {
    {"", "酷炫黑色", 139},
    {"  sdfs      ", "浅蓝风韵", 140},
    {"云安全防御", "蓝色经典", 141},
    {"U盘实时保护", "苹果之恋", 142},
    {"证书防火墙", "玄秘之棕", 143},
    {"自我保护", "粉色涂鸦", 144},
    {"文件实时防毒", "金属光泽", 145},
    {"程序行为防护", "潮流动感", 146},
};

// The tolerance covers the sum of the three channel differences, not each channel: (255,255,255)
// and (250,250,250) differ by 15. Alpha is ignored.
bool Near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <=
           tolerance;
}

int CountNear(const QImage& image, const QRect& area, QColor color, int tolerance)
{
    int count = 0;
    // Clipping keeps pixelColor inside the image. An area wholly outside leaves an empty
    // rectangle, the loops do not run and the count is 0.
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += Near(image.pixelColor(x, y), color, tolerance) ? 1 : 0;
    return count;
}

// True when the image shows the picture at the given place, pixel for pixel.
bool ShowsPicture(const QImage& image, const QPoint& at, const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor want = picture.pixelColor(x, y);
            // Translucent pixels are blended with the item's background when drawn, so just the
            // fully opaque ones can be compared with the source picture.
            if (want.alpha() != 255)
                continue;
            if (!Near(image.pixelColor(at.x() + x, at.y() + y), want, 3))
                return false;
        }
    return true;
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& pos)
{
    // Qt reports in buttons what is held after the event and in button what caused it. A release
    // therefore names the left button but holds none, and a move has neither.
    const Qt::MouseButtons buttons = type == QEvent::MouseMove || type == QEvent::MouseButtonRelease
                                         ? Qt::NoButton
                                         : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // sendEvent delivers before it returns, so a test can check the result on its next line.
    QApplication::sendEvent(target, &event);
}

class SkinListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The style sheet belongs to the application and outlives a test; one left over from
        // elsewhere could change the colours and sizes measured here.
        qApp->setStyleSheet(QString());
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        m_list = m_dlg.SkinList();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_list
        // without a null check.
        ASSERT_NE(m_list, nullptr);
    }

    // The item scrolled into view; its rectangle in viewport coordinates.
    QRect ShowItem(int row)
    {
        m_list->scrollToItem(m_list->item(row));
        // Lets pending layout and scroll events run first, so that the rectangle matches what Grab
        // will show.
        QApplication::processEvents();
        return m_list->visualItemRect(m_list->item(row));
    }
    QImage Grab() { return m_list->viewport()->grab().toImage(); }
    QWidget* Viewport() { return m_list->viewport(); }

    CSkinDlg m_dlg;
    CSkinList* m_list = nullptr;
};
} // namespace

TEST_F(SkinListTest, DialogHasItsTemplateAndTheEightSkinsInIndexOrder)
{
    EXPECT_EQ(m_dlg.windowTitle(), QStringLiteral("皮肤"));
    EXPECT_EQ(m_dlg.size(), Rect(0, 0, 187, 184).size());
    auto* note = m_dlg.findChild<QLabel*>(QStringLiteral("skinNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("皮肤功能还有待于优化，请见谅。"));
    EXPECT_EQ(note->geometry(), Rect(2, 6, 121, 8));
    EXPECT_EQ(m_list->geometry(), Rect(1, 19, 186, 165));

    // Fatal, because item(row) returns null for a missing row and the loop dereferences it.
    ASSERT_EQ(m_list->count(), 8);
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        const auto record =
            m_list->item(row)->data(CSkinItemDelegate::RecordRole).value<CSkinItem>();
        EXPECT_EQ(m_list->item(row)->text(), QString::fromUtf8(kRows[row].caption));
        EXPECT_EQ(record.m_strName, QString::fromUtf8(kRows[row].name));
        EXPECT_EQ(record.m_nIconId, kRows[row].icon);
    }
}

TEST_F(SkinListTest, EveryItemIsDrawnWithItsGeometryColoursAndPictures)
{
    const QImage normal = QImage(QStringLiteral(":/icons/148.png"));
    // A picture that fails to load is a null image, and ShowsPicture returns true for it without
    // comparing a pixel. The size check rules that out for the button.
    ASSERT_EQ(normal.size(), QSize(74, 26));
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        const QRect item = ShowItem(row);
        EXPECT_EQ(item.height(), 63);
        EXPECT_EQ(item.left(), 0);
        EXPECT_EQ(item.width(), Viewport()->width());
        const int top = item.top();
        // The edge just past the item, one more than QRect::right(). The button starts at right -
        // 80 and is 74 wide, which leaves 6 pixels free beside it.
        const int right = item.x() + item.width();
        const QImage image = Grab();

        EXPECT_EQ(CSkinItemDelegate::ButtonRect(item), QRect(right - 80, top + 15, 74, 26));
        EXPECT_TRUE(ShowsPicture(image, QPoint(right - 80, top + 15), normal));
        const QImage icon = QImage(QStringLiteral(":/icons/%1.png").arg(kRows[row].icon));
        EXPECT_TRUE(ShowsPicture(image, QPoint(10, top + 15), icon));

        // White background, then the separator on the item's last pixel row, edge to edge.
        EXPECT_EQ(image.pixelColor(3, top + 5), QColor(255, 255, 255));
        // The item is 63 pixels high, so top + 62 is its last row; the check at top + 61 shows
        // that the separator is one pixel thick.
        EXPECT_EQ(image.pixelColor(0, top + 62), CSkinItemDelegate::SeparatorColor());
        EXPECT_EQ(image.pixelColor(right - 1, top + 62), CSkinItemDelegate::SeparatorColor());
        EXPECT_EQ(image.pixelColor(3, top + 61), QColor(255, 255, 255));

        // Caption from y = top + 18, name from y = top + 37, both from x = 60.
        const int textRight = right - 81;
        const QRect captionBand(60, top + 18, textRight - 60, 17);
        const QRect nameBand(60, top + 37, textRight - 60, 17);
        // Smoothed glyph edges are paler than the text colour; a summed tolerance of 60 still
        // counts the nearer ones as ink.
        const int captionInk = CountNear(image, captionBand, CSkinItemDelegate::CaptionColor(), 60);
        if (row == 0)
            EXPECT_EQ(captionInk, 0) << "the first item has no caption";
        else
            EXPECT_GT(captionInk, 0);
        EXPECT_GT(CountNear(image, nameBand, CSkinItemDelegate::NameColor(), 60), 0);
        // Nothing of either line above its origin or left of x = 60 (beside the icon).
        const QRect aboveCaption(42, top, textRight - 42, 18);
        // Reaches down over the caption's rows, so it is searched for the name's colour alone.
        const QRect aboveName(42, top, textRight - 42, 37);
        // Columns 42 to 59 and rows 0 to 61, which leaves out the separator in row 62.
        const QRect besideIcon(42, top, 18, 62);
        for (const QRect& empty : {aboveCaption, besideIcon})
            EXPECT_EQ(CountNear(image, empty, CSkinItemDelegate::CaptionColor(), 60), 0);
        for (const QRect& empty : {aboveName, besideIcon})
            EXPECT_EQ(CountNear(image, empty, CSkinItemDelegate::NameColor(), 60), 0);
    }
}

TEST_F(SkinListTest, SelectedItemHasTheSelectedBackground)
{
    const QRect item = ShowItem(2);
    m_list->setCurrentRow(2);
    QApplication::processEvents();
    const QImage image = Grab();
    EXPECT_EQ(image.pixelColor(3, item.top() + 5), CSkinItemDelegate::SelectedColor());
    // Read from the same grab as the selected row, to show that the neighbour stays white.
    const QRect other = m_list->visualItemRect(m_list->item(1));
    EXPECT_EQ(image.pixelColor(3, other.top() + 5), QColor(255, 255, 255));
}

TEST_F(SkinListTest, ButtonShowsItsHotLookOnlyWhileThePointerIsOverIt)
{
    const QImage normal = QImage(QStringLiteral(":/icons/148.png"));
    const QImage hot = QImage(QStringLiteral(":/icons/149.png"));
    const QRect item = ShowItem(1);
    const QRect button = CSkinItemDelegate::ButtonRect(item);

    SendMouse(Viewport(), QEvent::MouseMove, button.center());
    EXPECT_EQ(m_list->HotRow(), 1);
    EXPECT_TRUE(ShowsPicture(Grab(), button.topLeft(), hot));

    // Still inside item 1 but far left of the button: being over the item is not enough to make it
    // hot.
    SendMouse(Viewport(), QEvent::MouseMove, QPoint(30, item.center().y()));
    EXPECT_EQ(m_list->HotRow(), -1);
    EXPECT_TRUE(ShowsPicture(Grab(), button.topLeft(), normal));

    // Just outside the button's right and bottom edges.
    SendMouse(Viewport(), QEvent::MouseMove, QPoint(button.right() + 1, button.center().y()));
    // QRect::right() and bottom() are the last pixels inside, so adding 1 gives the first position
    // outside. The bottomRight() corner further down still belongs to the button and must be hot.
    EXPECT_EQ(m_list->HotRow(), -1);
    SendMouse(Viewport(), QEvent::MouseMove, QPoint(button.center().x(), button.bottom() + 1));
    EXPECT_EQ(m_list->HotRow(), -1);
    SendMouse(Viewport(), QEvent::MouseMove, button.bottomRight());
    EXPECT_EQ(m_list->HotRow(), 1);
}

TEST_F(SkinListTest, PressingAButtonChoosesItsIndexAndSelectsTheItem)
{
    QSignalSpy chosen(&m_dlg, &CSkinDlg::skinChosen);
    // Jumps from the first row to the last and then back to the middle, so the hit test has to
    // hold after scrolling either way.
    for (int row : {0, 7, 3}) {
        SCOPED_TRACE(row);
        const QRect button = CSkinItemDelegate::ButtonRect(ShowItem(row));
        QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
        ASSERT_EQ(chosen.size(), 1);
        // takeFirst also empties the spy, so the next round expects exactly one signal again. It
        // needs the fatal size check above, since it must not be called on an empty list.
        EXPECT_EQ(chosen.takeFirst().at(0).toInt(), row);
        EXPECT_EQ(m_list->currentRow(), row);
        EXPECT_EQ(m_list->HotRow(), row);
    }
}

TEST_F(SkinListTest, PressingBesideTheButtonOnlySelects)
{
    QSignalSpy chosen(&m_dlg, &CSkinDlg::skinChosen);
    const QRect item = ShowItem(5);
    const QRect button = CSkinItemDelegate::ButtonRect(item);
    // Two clicks in the same item, one near its left edge and one in the last pixel column before
    // the button.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, item.center().y()));
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(button.left() - 1, button.center().y()));
    EXPECT_EQ(m_list->currentRow(), 5);
    EXPECT_EQ(chosen.size(), 0);
}

TEST_F(SkinListTest, SecondClickOfADoubleClickChoosesNothing)
{
    QSignalSpy chosen(&m_dlg, &CSkinDlg::skinChosen);
    const QPoint at = CSkinItemDelegate::ButtonRect(ShowItem(2)).center();
    // The sequence Qt sends for a double click: the second press arrives as MouseButtonDblClick,
    // not as another MouseButtonPress. The single expected signal belongs to the first press.
    SendMouse(Viewport(), QEvent::MouseButtonPress, at);
    SendMouse(Viewport(), QEvent::MouseButtonRelease, at);
    SendMouse(Viewport(), QEvent::MouseButtonDblClick, at);
    SendMouse(Viewport(), QEvent::MouseButtonRelease, at);
    EXPECT_EQ(chosen.size(), 1);
}

TEST(SkinDialogKeys, EnterClosesTheDialogAsEscapeDoes)
{
    const struct
    {
        Qt::Key key;
        // The keypad's Enter is a key of its own and arrives with KeypadModifier, unlike Return.
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Escape, Qt::NoModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Each key closes its dialog, so each case needs a new one.
        CSkinDlg dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        CSkinList* list = dialog.SkinList();
        // With a current row set, a key that activated the item instead of closing the dialog
        // would show up in the chosen spy.
        list->setCurrentRow(2);
        list->setFocus();
        QSignalSpy finished(&dialog, &QDialog::finished);
        QSignalSpy chosen(&dialog, &CSkinDlg::skinChosen);
        // Sent to the list, which has the focus, as a keyboard would.
        QTest::keyClick(list, c.key, c.modifiers);
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(chosen.size(), 0) << "closing chooses no skin";
    }
}
