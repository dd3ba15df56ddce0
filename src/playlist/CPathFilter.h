#pragma once

#include "playlist/CPathList.h"

#include <QString>

#include <functional>

// The filter box's rule: the entries whose full path, as the list shows it, contains the text,
// case-sensitive, folders included, in playlist order. An empty text keeps every entry.
class CPathFilter
{
public:
    CPathFilter() = delete;

    static CPathList Apply(const CPathList& paths, const QString& text);
    // As above, and also the entries whose shown name (the tags' title) contains the text.
    static CPathList Apply(const CPathList& paths, const QString& text,
                           const std::function<QString(const QString&)>& shownName);
};
