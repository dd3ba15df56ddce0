#pragma once

#include <QByteArray>
#include <QString>

namespace FileName
{
// A file name stored as its bytes, as Qt names that file, except that a leading U+FEFF stays
// part of the name: Qt's own decoding drops it, so a name that begins with one would change at
// every load and name another file.
QString Decode(const QByteArray& bytes);
} // namespace FileName
