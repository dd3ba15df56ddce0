#pragma once

#include <QString>

// Decides whether a file named from outside the player (a URI from the media controls, a path a
// later start hands over) may join the playlist. It is asked on a thread of its own: looking at
// a file on a network mount that stopped answering can block for ever.
class IOpenCheck
{
public:
    struct Verdict
    {
        // The file as the program holds its name (FileName); empty when refused.
        QString path;
        // Why it was refused, for the caller to read; empty when accepted.
        QString refusal;

        bool IsAccepted() const { return refusal.isEmpty(); }
    };

    virtual ~IOpenCheck() = default;

    // A file: URI of the local machine naming a music file.
    virtual Verdict CheckUri(const QString& uri) const = 0;
    // An absolute path: a music file, or a folder to scan.
    virtual Verdict CheckPath(const QString& path) const = 0;
};
