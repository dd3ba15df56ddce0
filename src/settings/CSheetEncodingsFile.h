#pragma once

#include "base/CSafeSave.h"
#include "tag/CTextGuess.h"

#include <QHash>
#include <QString>

// The section "sheets" of lanxiu.ini: the cue sheets whose text the user chose to read in an
// encoding of their own choice, one key "SheetN" = "<encoding's name>|<sheet's path>" each.
// Everything else in the file is left as it is.
class CSheetEncodingsFile
{
public:
    CSheetEncodingsFile() = delete;

    // Values that name no encoding or no path are left out.
    static QHash<QString, TextEncoding> Load(const QString& filePath);
    // The section is written anew; a path that a value cannot hold (a line break) is left out.
    // The old file stays untouched when the new one cannot be written.
    static CSafeSave::Result Save(const QString& filePath,
                                  const QHash<QString, TextEncoding>& encodings);
};
