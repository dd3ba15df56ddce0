#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

// A file name is bytes. The program holds it as a QString that turns back into exactly those
// bytes: UTF-8 is decoded, and each byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC00 + byte (as Python's "surrogateescape" does). Qt's own conversions
// (QFile::encodeName, QString::fromUtf8, QUrl::toLocalFile) turn such bytes into U+FFFD and drop
// a leading U+FEFF, so a held name reaches the file system, a file or a URI only through here.
namespace FileName
{
QString Decode(QByteArrayView bytes);
QByteArray Encode(const QString& name);
// True when every byte belongs to well-formed UTF-8: Decode then escapes none, and the text's
// own UTF-8 is these very bytes.
bool IsWellFormed(QByteArrayView bytes);

// What the user reads: a path component that is not valid UTF-8 is shown decoded as GB18030,
// the encoding such names come in on Chinese systems; everything else is shown as held.
QString Display(const QString& name);

// A file:// URL whose path percent-encodes the name's bytes, and back. A URL that names no
// local file gives an empty name.
QUrl ToUrl(const QString& name);
QString FromUrl(const QUrl& url);

// File-system questions and the one change the program makes, on the name's own bytes.
bool Exists(const QString& name);
bool IsFolder(const QString& name);
bool Remove(const QString& name);
} // namespace FileName
