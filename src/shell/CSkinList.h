#pragma once

#include <QListWidget>

class CSkinItemDelegate;

// The owner-drawn list of skins: every item has an icon, a caption, the skin's name and a
// button; a press on an item's button chooses that skin. The list never sorts, so an item's
// row is the skin's index.
class CSkinList : public QListWidget
{
    Q_OBJECT

public:
    explicit CSkinList(QWidget* parent = nullptr);

    void AddItem(const QString& caption, int position, const QString& skinName, int iconId);

    // The row of the item nearest to a point of the viewport; -1 for an empty list.
    int ItemFromPoint(const QPoint& point) const;
    // The row whose button shows the hot picture, or -1.
    int HotRow() const { return m_nHotRow; }

signals:
    void skinChosen(int index);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void SetHotRow(int row);

    int m_nHotRow = -1;
    // The second press of a double click only selects; it chooses nothing.
    bool m_bInDoubleClick = false;
};
