#pragma once

#include "playlist/CCueSheet.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// Where a sheet and the files it names are on the disk. Names are the program's form of a
// file name (FileName), so a sheet finds a GBK-named image on a disk that kept its bytes.
class CCueLocator
{
public:
    CCueLocator() = delete;

    static bool IsSheetName(const QString& name);
    // The names of the folder's entries, in no order; empty when it cannot be read.
    static QStringList NamesIn(const QString& folder);
    // The entry of names that the sheet's file means: the name as its bytes are, then as its
    // text is, then either ignoring letter case, then a music file of the same base name (a
    // sheet names the .wav that was later packed into an .ape). Empty when none is.
    static QString FindAudio(const CCueSheet::File& file, const QStringList& names);
    // The sheet at path, or null when it cannot be read or holds no track; for a path that is
    // no .cue, the sheet the image carries inside. Its text is read in encoding, or in the one
    // guessed.
    static std::optional<CCueSheet> Load(const QString& path,
                                         std::optional<TextEncoding> encoding = {});
    // Load on a worker thread waited for up to kLoadBound, so a sheet on a dead network share
    // cannot freeze the window; null past the bound.
    static std::optional<CCueSheet> LoadWithin(const QString& path,
                                               std::optional<TextEncoding> encoding = {});
    static constexpr std::chrono::milliseconds kLoadBound{500};
};
