/*
 * Turns mouse positions into rows and buttons. A move or press finds the nearest row by height,
 * then tests the point against that row's button rectangle; a hit makes the row hot, and a left
 * press there also emits its index. The hot look is kept twice, as m_nHotRow and as item data for
 * the delegate, and SetHotRow keeps the two in step.
 */
#include "shell/CSkinList.h"

#include "shell/CSkinItem.h"
#include "shell/CSkinItemDelegate.h"

#include <QMouseEvent>

CSkinList::CSkinList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new CSkinItemDelegate(this));
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the hot picture follow the pointer with no button held.
    setMouseTracking(true);
}

void CSkinList::AddItem(const QString& caption, int position, const QString& skinName, int iconId)
{
    auto* item = new QListWidgetItem(caption);
    item->setData(CSkinItemDelegate::RecordRole, QVariant::fromValue(CSkinItem{skinName, iconId}));
    item->setData(CSkinItemDelegate::HotRole, false);
    insertItem(position, item);
}

// Compares vertical distance alone, in viewport coordinates that already include scrolling. With
// rows at 0 to 62 and 63 to 125, y = 200 gives distances 138 and 75, so row 1 wins; on a tie the
// upper row stays. The result need not contain the point, so callers test the button rectangle
// themselves.
int CSkinList::ItemFromPoint(const QPoint& point) const
{
    int nearest = -1;
    int best = 0;
    for (int row = 0; row < count(); ++row) {
        const QRect rect = visualItemRect(item(row));
        const int distance = point.y() < rect.top()      ? rect.top() - point.y()
                             : point.y() > rect.bottom() ? point.y() - rect.bottom()
                                                         : 0;
        if (nearest < 0 || distance < best) {
            nearest = row;
            best = distance;
        }
    }
    return nearest;
}

// At most one row is hot: the old one is cleared before the new one is set. For -1 item() returns
// null, so passing -1 just clears. Changing the item data is what makes the view repaint the row.
void CSkinList::SetHotRow(int row)
{
    if (row == m_nHotRow)
        return;
    if (QListWidgetItem* old = item(m_nHotRow))
        old->setData(CSkinItemDelegate::HotRole, false);
    m_nHotRow = row;
    if (QListWidgetItem* hot = item(m_nHotRow))
        hot->setData(CSkinItemDelegate::HotRole, true);
}

void CSkinList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int row = ItemFromPoint(point);
    if (row >= 0) {
        const QRect button = CSkinItemDelegate::ButtonRect(visualItemRect(item(row)));
        SetHotRow(button.contains(point) ? row : -1);
    }
    QListWidget::mouseMoveEvent(event);
}

void CSkinList::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int row = ItemFromPoint(point);
    if (row >= 0 && event->button() == Qt::LeftButton && !m_bInDoubleClick) {
        const QRect button = CSkinItemDelegate::ButtonRect(visualItemRect(item(row)));
        if (button.contains(point)) {
            SetHotRow(row);
            emit skinChosen(row);
        }
    }
    // The base class still gets the press, so selection works whether or not the button was hit.
    QListWidget::mousePressEvent(event);
}

void CSkinList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler can turn a double click into a call of mousePressEvent; the flag is up
    // during that call, so no skin is chosen by it.
    m_bInDoubleClick = true;
    QListWidget::mouseDoubleClickEvent(event);
    m_bInDoubleClick = false;
}
