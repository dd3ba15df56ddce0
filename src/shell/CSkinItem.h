#pragma once

#include <QMetaType>
#include <QString>

// What a skin list item carries besides its caption: the skin's name, drawn as the second
// line, and the icon drawn at the item's left.
struct CSkinItem
{
    QString m_strName;
    int m_nIconId = 0;
};

Q_DECLARE_METATYPE(CSkinItem)
