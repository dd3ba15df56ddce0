/*
 * Stores a map from sheet path to text encoding as numbered keys in one ini section. Load ignores
 * the key names and takes everything from the values, so the numbering carries no meaning. Save
 * replaces the whole section but keeps the rest of the file it has just read.
 */
#include "settings/CSheetEncodingsFile.h"

#include "base/FileName.h"
#include "settings/CIniFile.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

namespace
{
constexpr const char* kSection = "sheets";
} // namespace

QHash<QString, TextEncoding> CSheetEncodingsFile::Load(const QString& filePath)
{
    CSimpleIniA ini;
    CIniFile::Read(filePath, ini);
    QHash<QString, TextEncoding> encodings;
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(kSection, keys);
    for (const CSimpleIniA::Entry& key : keys) {
        const QByteArray value(ini.GetValue(kSection, key.pItem, ""));
        const qsizetype bar = value.indexOf('|');
        TextEncoding encoding{};
        // Only the first bar separates, so a path may contain '|' itself. A bar at 0 or none at
        // all (-1) means no name; a bar at the end means no path.
        if (bar <= 0 || bar + 1 == value.size() ||
            !CTextGuess::FromName(QString::fromLatin1(value.first(bar)), &encoding))
            continue;
        encodings.insert(FileName::Decode(value.sliced(bar + 1)), encoding);
    }
    return encodings;
}

CSafeSave::Result CSheetEncodingsFile::Save(const QString& filePath,
                                            const QHash<QString, TextEncoding>& encodings)
{
    CSimpleIniA ini;
    if (!CIniFile::Read(filePath, ini))
        return {CSafeSave::Status::Refused};
    // Without this, going from three sheets to two would leave the old Sheet3 behind.
    ini.Delete(kSection, nullptr);
    // In the order of the paths, so that the same choices write the same file.
    QList<QString> paths = encodings.keys();
    std::sort(paths.begin(), paths.end());
    int n = 0;
    for (const QString& path : paths) {
        const QByteArray bytes = FileName::Encode(path);
        // A value ends at a line break, and its blanks at either end are dropped.
        if (bytes.isEmpty() || bytes.contains('\n') || bytes.contains('\r') ||
            bytes.contains('\0') || bytes.trimmed() != bytes)
            continue;
        const QByteArray key = "Sheet" + QByteArray::number(++n);
        const QByteArray value = CTextGuess::Name(encodings.value(path)).toLatin1() + '|' + bytes;
        ini.SetValue(kSection, key.constData(), value.constData());
    }
    return CIniFile::Write(filePath, ini);
}
