#pragma once

#include <QString>

#include <chrono>
#include <vector>

// One name in a folder, held as FileName holds it, and whether it leads into a folder.
struct FolderEntry
{
    QString name;
    bool isFolder = false;
};

// Lists a folder on its names' own bytes (Qt's listings turn bytes that are not UTF-8 into
// U+FFFD, so such a file could be shown but never opened). Hidden names, "." and ".." are left
// out. Widget-free.
class CFolderListing
{
public:
    enum class Outcome {
        Listed,
        Unreadable,
        // The folder did not answer within the bound (a dead network share).
        NoAnswer,
    };

    struct Result
    {
        Outcome outcome = Outcome::Unreadable;
        std::vector<FolderEntry> entries;
    };

    CFolderListing() = delete;

    // The listing of folder, read on a worker thread and waited for up to bound, so a folder
    // that blocks cannot freeze the caller.
    static Result Read(const QString& folder, std::chrono::milliseconds bound);
    // The same, read on the calling thread however long it takes.
    static Result ReadNow(const QString& folder);

    // What path names, asked within bound; Missing when it does not exist or gives no answer.
    enum class Kind { Missing, File, Folder };
    static Kind KindOf(const QString& path, std::chrono::milliseconds bound);

    // path/name, without doubling the separator of the root.
    static QString Join(const QString& folder, const QString& name);
    // The folder above path; the root is its own.
    static QString Parent(const QString& path);
};
