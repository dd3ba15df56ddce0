#pragma once

#include <QTableView>

// The playlist's table: Home and End go to the first and the last row, keeping the first
// column in sight, instead of sideways along the current row.
class CSongListView : public QTableView
{
    Q_OBJECT

public:
    using QTableView::QTableView;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};
