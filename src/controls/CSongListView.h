#pragma once

#include <QTableView>

// The playlist's table: Home and End go to the first and the last row, keeping the first
// column in sight, instead of sideways along the current row. A scroll right after a refill
// reaches its row: the scroll bars get their range first.
class CSongListView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
