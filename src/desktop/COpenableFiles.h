#pragma once

#include "platform/IOpenCheck.h"

// What the player takes from outside its window: files of the local machine that exist, are
// regular, can be read and are of a music type, and (as paths) folders to scan. A URI must be a
// file: URI without a host or with "localhost"; its percent-encoded bytes are the name's bytes.
// Names holding a NUL byte are refused: the file system would read a shorter name.
class COpenableFiles : public IOpenCheck
{
public:
    Verdict CheckUri(const QString& uri) const override;
    Verdict CheckPath(const QString& path) const override;

private:
    static Verdict CheckFile(const QString& path, bool folderAllowed);
};
