/*
 * Draws a skin list row from the data stored under its index: the caption from the display role,
 * the name and icon number from RecordRole, the button's look from HotRole. The offsets are pixels
 * from the row's top left, except the button's, which hangs on the right edge.
 */
#include "shell/CSkinItemDelegate.h"

#include "platform/FontFamilies.h"
#include "shell/CSkinItem.h"

#include <QIcon>
#include <QPainter>

namespace
{
QFont ItemFont(int weight)
{
    QFont font;
    font.setFamilies(FontFamilies::Songti());
    font.setPixelSize(12);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// Text placed by the top-left corner of its line, as the list always laid out its two lines.
void DrawTextAt(QPainter& painter, const QPoint& topLeft, const QString& text)
{
    // drawText wants the baseline, so the ascent is added: a top of 18 with an ascent of 10 draws
    // at 28. The metrics are those of the painter's current font, which must be set before the
    // call.
    painter.drawText(topLeft + QPoint(0, painter.fontMetrics().ascent()), text);
}
} // namespace

CSkinItemDelegate::CSkinItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_captionFont(ItemFont(600)), m_nameFont(ItemFont(400)),
      m_button(QStringLiteral(":/icons/148.png")), m_buttonHot(QStringLiteral(":/icons/149.png"))
{
}

QRect CSkinItemDelegate::ButtonRect(const QRect& item)
{
    // One past the last pixel, unlike QRect::right(). In a row 300 wide at x 0 the button covers
    // 220 to 293, which leaves 6 pixels free.
    const int right = item.x() + item.width();
    return QRect(QPoint(right - 80, item.top() + 15), kButtonSize);
}

void CSkinItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const QRect item = option.rect;
    const auto record = index.data(RecordRole).value<CSkinItem>();
    const QString caption = index.data(Qt::DisplayRole).toString();

    // The view uses the same painter for other rows, so font, pen and background mode are put back
    // at the end.
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(item, selected ? SelectedColor() : BackgroundColor());

    const bool hot = index.data(HotRole).toBool();
    painter->drawPixmap(ButtonRect(item), hot ? m_buttonHot : m_button);

    const QIcon icon(QStringLiteral(":/icons/%1.png").arg(record.m_nIconId));
    icon.paint(painter, QRect(QPoint(item.left() + 10, item.top() + 15), kIconSize),
               Qt::AlignLeft | Qt::AlignTop);

    painter->setBackgroundMode(Qt::TransparentMode);
    painter->setFont(m_captionFont);
    painter->setPen(CaptionColor());
    DrawTextAt(*painter, QPoint(item.left() + 60, item.top() + 18), caption);
    painter->setFont(m_nameFont);
    painter->setPen(NameColor());
    DrawTextAt(*painter, QPoint(item.left() + 60, item.top() + 37), record.m_strName);

    // The row's own last pixel line: a row at top 63 and 63 high draws it at 125, and the next row
    // starts at 126.
    const int bottom = item.top() + item.height() - 1;
    painter->setPen(QPen(SeparatorColor(), 1));
    painter->drawLine(QPoint(item.left(), bottom), QPoint(item.x() + item.width() - 1, bottom));
    painter->restore();
}

QSize CSkinItemDelegate::sizeHint(const QStyleOptionViewItem& /*option*/,
                                  const QModelIndex& /*index*/) const
{
    // Only the height matters here; the width of 0 makes no demand on the list.
    return QSize(0, kItemHeight);
}
