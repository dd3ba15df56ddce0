#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Replaces a file of ours with new contents only once all of them are on the disk, so that a
// full disk, an I/O error or a crash part of the way leaves the previous file whole. Every file
// the player writes goes through here.
class CSafeSave
{
public:
    enum class Status {
        Saved,
        Refused, // the folder took no new file at all (a read-only medium, no permission)
        Failed,  // the new file could not be written whole (a full disk, an I/O error)
    };

    // What a save came to; true only when the new contents are in place.
    struct Result
    {
        Status status = Status::Saved;
        explicit operator bool() const { return status == Status::Saved; }
    };

    CSafeSave() = delete;

    static Result Write(const QString& filePath, QByteArrayView bytes);

    // Removes, from folder, the temporary files that a Write of one of fileNames left behind
    // when the program was killed during it; nothing else is touched.
    static void RemoveLeftovers(const QString& folder, const QStringList& fileNames);
    // True for exactly the name a Write of fileName gives its temporary file: fileName, a dot
    // and six ASCII letters.
    static bool IsLeftoverOf(const QString& name, const QString& fileName);
};
