#include "platform/FileName.h"

#include <QFile>

QString FileName::Decode(const QByteArray& bytes)
{
    // Each mark Qt would drop is put back; the rest decodes as Qt names files.
    static constexpr char kMark[] = "\xEF\xBB\xBF";
    qsizetype marks = 0;
    while (QByteArrayView(bytes).sliced(3 * marks).startsWith(kMark))
        ++marks;
    if (marks == 0)
        return QFile::decodeName(bytes);
    return QString(marks, QChar(0xFEFF)) + QFile::decodeName(bytes.sliced(3 * marks));
}
