#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// PLS: a [playlist] section whose FileN keys name the entries, in the order of N.
class CPlsList
{
public:
    CPlsList() = delete;

    // The paths of text's FileN entries by N, relative ones taken from listDir.
    static QStringList Parse(const QString& text, const QString& listDir);
    // A version 2 PLS of the paths, each as CListEntryPath writes it.
    static QByteArray Write(const QStringList& paths);
};
