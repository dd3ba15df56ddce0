#include "playlist/CPathFilter.h"

#include "base/FileName.h"

#include <QByteArrayMatcher>
#include <QStringMatcher>

CPathList CPathFilter::Apply(const CPathList& paths, const QString& text)
{
    return Apply(paths, text, nullptr);
}

CPathList CPathFilter::Apply(const CPathList& paths, const QString& text,
                             const std::function<QString(const QString&)>& shownName)
{
    if (text.isEmpty())
        return paths;
    // One matcher for the whole list: its skip table is built once per keystroke, not per path.
    const QStringMatcher matcher(text, Qt::CaseSensitive);
    // A path held as UTF-8 has no undecodable bytes, so it is shown as it is held and the text
    // can be sought in its bytes without making a string of every path.
    const QByteArrayMatcher utf8Matcher(text.toUtf8());
    const bool utf8Text = text.isValidUtf16();
    CPathList found;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const CPathList::Stored stored = paths.StoredAt(i);
        bool match = !stored.wide ? utf8Text && utf8Matcher.indexIn(stored.bytes) >= 0
                                  : matcher.indexIn(FileName::Display(paths.at(i))) >= 0;
        if (!match && shownName)
            match = matcher.indexIn(shownName(paths.at(i))) >= 0;
        if (match)
            found.append(stored);
    }
    return found;
}
