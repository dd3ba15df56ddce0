#pragma once

#include "playlist/CPathList.h"

#include <QString>

// The filter box's rule: the entries whose full path, as the list shows it, contains the text,
// case-sensitive, folders included, in playlist order. An empty text keeps every entry.
class CPathFilter
{
public:
    CPathFilter() = delete;

    static CPathList Apply(const CPathList& paths, const QString& text);
};
