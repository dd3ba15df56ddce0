/*
 * Turns a filter string into file types that can test a name. ParseList cuts the list into types,
 * and SplitPatterns cuts a type's wildcards apart at spaces. The constructor compiles one regular
 * expression per pattern, which Matches then tries in turn.
 */
#include "platform/CNameFilter.h"

namespace
{
QStringList SplitPatterns(const QString& patterns)
{
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

CNameFilter::CNameFilter(QString text, QStringList patterns)
    : m_text(std::move(text)), m_patterns(std::move(patterns))
{
    // The converted wildcard is anchored: "*.mp3" takes "a.mp3" but not "a.mp3.bak".
    for (const QString& pattern : m_patterns)
        m_expressions.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                               QRegularExpression::CaseInsensitiveOption));
}

QList<CNameFilter> CNameFilter::ParseList(const QString& filters)
{
    QList<CNameFilter> list;
    for (const QString& item : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        // The patterns stand in the last parentheses; a type without them is its own pattern.
        const qsizetype open = item.lastIndexOf(QLatin1Char('('));
        const qsizetype close = item.lastIndexOf(QLatin1Char(')'));
        // For "A (*.a *.b)", open is 2 and close is 10, so mid(3, 7) yields "*.a *.b". Unpaired or
        // reversed parentheses leave the whole item to be split.
        if (open >= 0 && close > open)
            list.append(CNameFilter(item, SplitPatterns(item.mid(open + 1, close - open - 1))));
        else
            list.append(CNameFilter(item, SplitPatterns(item)));
    }
    // Also reached when the text holds nothing but ";;", so the list has at least one type.
    if (list.isEmpty())
        list.append(CNameFilter(QStringLiteral("所有文件 (*)"), {QStringLiteral("*")}));
    return list;
}

CNameFilter CNameFilter::FromPatterns(const QString& patterns)
{
    return CNameFilter(patterns, SplitPatterns(patterns));
}

bool CNameFilter::Matches(const QString& name) const
{
    // A type without patterns, such as "A ()", matches no name.
    for (const QRegularExpression& expression : m_expressions) {
        if (expression.match(name).hasMatch())
            return true;
    }
    return false;
}
