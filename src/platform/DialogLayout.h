#pragma once

#include <QFont>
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
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    return font;
}
} // namespace DialogLayout
