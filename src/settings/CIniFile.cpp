#include "settings/CIniFile.h"

#include "base/RegularFile.h"

#include <string>

namespace
{
// The settings take a few hundred bytes; a file far larger is not one the player wrote.
constexpr qint64 kMaxIniBytes = 1024 * 1024;
} // namespace

bool CIniFile::Read(const QString& filePath, CSimpleIniA& ini)
{
    const RegularFile::Contents file = RegularFile::Read(filePath, kMaxIniBytes);
    if (file.status != RegularFile::Status::Read && file.status != RegularFile::Status::Missing)
        return false;
    return ini.LoadData(file.bytes.constData(), size_t(file.bytes.size())) >= 0;
}

CSafeSave::Result CIniFile::Write(const QString& filePath, CSimpleIniA& ini)
{
    ini.SetSpaces(false);
    std::string out;
    if (ini.Save(out) < 0)
        return {CSafeSave::Status::Failed};
    // Reading drops a byte-order mark at the very start. When the first name written begins with
    // one of its own (it stood further down in the old file), one more keeps that name whole.
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    if (out.compare(0, 3, kByteOrderMark) == 0)
        out.insert(0, kByteOrderMark);
    return CSafeSave::Write(filePath, QByteArrayView(out.data(), qsizetype(out.size())));
}
