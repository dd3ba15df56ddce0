#pragma once

#include "platform/FontFamilies.h"

#include <QFont>
#include <QFontDatabase>
#include <QRect>
#include <QString>
#include <QStringList>

// Dialog templates are laid out in dialog units; with the 9-point CJK font a unit is 1.5
// pixels on both axes.
namespace DialogLayout
{
inline int Px(int units)
{
    return (units * 3 + 1) / 2;
}

inline QRect Rect(int x, int y, int width, int height)
{
    return QRect(Px(x), Px(y), Px(width), Px(height));
}

// Names a control, for tests and style sheets, and puts it at its place.
template <typename W> W* Place(W* widget, const QString& name, const QRect& rect)
{
    widget->setObjectName(name);
    widget->setGeometry(rect);
    return widget;
}

// "宋体" 9 point, or the CJK font fontconfig finds in its place.
inline QFont Font()
{
    const QStringList wanted = FontFamilies::Songti();
    // Only the installed ones, when there are any: asking fontconfig for each missing family
    // costs about a millisecond before the first frame and ends at the same font.
    const QStringList installed = QFontDatabase::families();
    QStringList present;
    for (const QString& family : wanted) {
        if (installed.contains(family))
            present.append(family);
    }
    QFont font;
    font.setFamilies(present.isEmpty() ? wanted : present);
    font.setPointSize(9);
    return font;
}
} // namespace DialogLayout
