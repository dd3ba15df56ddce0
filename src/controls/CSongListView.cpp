#include "controls/CSongListView.h"

#include <QHeaderView>
#include <QScrollBar>

QModelIndex CSongListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action != MoveHome && action != MoveEnd)
        return QTableView::moveCursor(action, modifiers);
    // With Control, the table's own Home and End go down the first column.
    const QModelIndex row = QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    return row.isValid() ? model()->index(row.row(), 0) : row;
}

void CSongListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A refill lays the rows out later; until then the scroll bars hold no range to move in.
    executeDelayedItemsLayout();
    QTableView::scrollTo(index, hint);
}
