/*
 * Matches the files a cue sheet names to the entries of a folder, and loads the sheet itself from
 * a .cue or from inside an image. The list NamesIn returns is what FindAudio searches, so one
 * listing serves all files of a sheet. Load chooses the source by the path's ending, and
 * LoadWithin puts a time limit on it.
 */
#include "playlist/CCueLocator.h"

#include "base/CBoundedCall.h"
#include "base/FileName.h"
#include "base/RegularFile.h"
#include "playlist/MusicTypes.h"
#include "tag/CEmbeddedCueSheet.h"

#include <cstring>
#include <memory>

#include <dirent.h>

namespace
{

// A leading dot starts no extension: ".wav" stays whole, while "a.b.wav" gives "a.b".
QStringView BaseName(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? name : name.first(dot);
}

// Sheets written on Windows may name a file with its folder; only the last name is looked for.
QString LastName(const QString& name)
{
    // The later separator wins, so "CD1\Album.wav" gives "Album.wav"; with neither, both searches
    // give -1.
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return cut < 0 ? name : name.sliced(cut + 1);
}

} // namespace

bool CCueLocator::IsSheetName(const QString& name)
{
    return name.endsWith(QLatin1StringView(".cue"), Qt::CaseInsensitive);
}

QStringList CCueLocator::NamesIn(const QString& folder)
{
    QStringList names;
    // The deleter runs only for a non-null handle, so a failed opendir needs no closing.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(FileName::Encode(folder).constData()),
                                                  &::closedir);
    if (!dir)
        return names;
    while (const dirent* d = ::readdir(dir.get())) {
        const QByteArrayView bytes(d->d_name, qsizetype(std::strlen(d->d_name)));
        if (bytes != "." && bytes != "..")
            names.append(FileName::Decode(bytes));
    }
    return names;
}

QString CCueLocator::FindAudio(const CCueSheet::File& file, const QStringList& names)
{
    // Decoded the same way as the names in NamesIn, so that equal bytes compare equal.
    const QString asBytes = LastName(FileName::Decode(file.rawName));
    const QString asText = LastName(file.name);
    for (const QString& wanted : {asBytes, asText}) {
        if (names.contains(wanted))
            return wanted;
    }
    // Letter case folds one character to one here, so only names of the same length can match.
    const auto sameIgnoringCase = [](QStringView a, QStringView b) {
        return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
    };
    for (const QString& name : names) {
        if (sameIgnoringCase(name, asText) || sameIgnoringCase(name, asBytes))
            return name;
    }
    // "Album.wav" can find "Album.ape" here; "Album.cue" shares that base name and must be passed
    // over.
    const QStringView base = BaseName(asText);
    for (const QString& name : names) {
        if (sameIgnoringCase(BaseName(name), base) && !IsSheetName(name) &&
            MusicTypes::IsMusicFile(name))
            return name;
    }
    return {};
}

std::optional<CCueSheet> CCueLocator::Load(const QString& path,
                                           std::optional<TextEncoding> encoding)
{
    if (!IsSheetName(path)) {
        const QByteArray embedded = CEmbeddedCueSheet::Read(path);
        return embedded.isEmpty() ? std::nullopt : CCueSheet::FromBytes(embedded, encoding);
    }
    const RegularFile::Contents file = RegularFile::Read(path, CCueSheet::kMaxBytes);
    if (file.status != RegularFile::Status::Read)
        return std::nullopt;
    return CCueSheet::FromBytes(file.bytes, encoding);
}

std::optional<CCueSheet> CCueLocator::LoadWithin(const QString& path,
                                                 std::optional<TextEncoding> encoding)
{
    // Captured by value, as the worker may outlast this call. The outer optional is empty past the
    // bound, the inner one when Load finds no sheet; both become null.
    return CBoundedCall::Run<std::optional<CCueSheet>>(
               [path, encoding] { return Load(path, encoding); }, kLoadBound)
        .value_or(std::nullopt);
}
