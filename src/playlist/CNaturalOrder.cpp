/*
 * Sets up the collator that Less and Sort share, so both rank names alike.
 */
#include "playlist/CNaturalOrder.h"

#include <QLocale>

CNaturalOrder::CNaturalOrder() : m_collator(QLocale(QLocale::Chinese, QLocale::China))
{
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setIgnorePunctuation(false);
}

bool CNaturalOrder::Less(const QString& a, const QString& b) const
{
    const int c = m_collator.compare(a, b);
    if (c != 0)
        return c < 0;
    // Names differing only in case can collate equal; "A" then precedes "a".
    return a < b;
}
