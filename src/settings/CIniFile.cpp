#include "settings/CIniFile.h"

#include <QFile>

#include <string>

bool CIniFile::Read(const QString& filePath, CSimpleIniA& ini)
{
    QByteArray text;
    QFile file(filePath);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    return ini.LoadData(text.constData(), size_t(text.size())) >= 0;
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
