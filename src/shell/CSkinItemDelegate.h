#pragma once

#include <QFont>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints one skin list item: background, button picture, icon, caption and name, separator.
class CSkinItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Item data roles: the CSkinItem record and whether the item's button shows its hot look.
    static constexpr int RecordRole = Qt::UserRole;
    static constexpr int HotRole = Qt::UserRole + 1;

    static constexpr int kItemHeight = 63;
    static constexpr QSize kButtonSize{74, 26};
    static constexpr QSize kIconSize{32, 32};

    explicit CSkinItemDelegate(QObject* parent = nullptr);

    // The button of the item whose rectangle is given (same coordinates).
    static QRect ButtonRect(const QRect& item);
    static QColor SelectedColor() { return QColor(229, 239, 244); }
    static QColor BackgroundColor() { return QColor(255, 255, 255); }
    static QColor CaptionColor() { return QColor(46, 134, 208); }
    static QColor NameColor() { return QColor(80, 80, 80); }
    static QColor SeparatorColor() { return QColor(211, 218, 223); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QFont m_captionFont;
    QFont m_nameFont;
    QPixmap m_button;
    QPixmap m_buttonHot;
};
