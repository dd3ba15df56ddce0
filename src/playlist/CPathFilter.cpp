#include "playlist/CPathFilter.h"

#include "platform/FileName.h"

#include <QStringMatcher>

CPathList CPathFilter::Apply(const CPathList& paths, const QString& text)
{
    if (text.isEmpty())
        return paths;
    // One matcher for the whole list: its skip table is built once per keystroke, not per path.
    const QStringMatcher matcher(text, Qt::CaseSensitive);
    CPathList found;
    for (const QString& path : paths) {
        if (matcher.indexIn(FileName::Display(path)) >= 0)
            found.append(path);
    }
    return found;
}
