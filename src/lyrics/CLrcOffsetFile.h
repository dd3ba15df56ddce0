#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Writes the [offset:] of a .lrc file in place, in the file's own encoding: every other byte of
// the file stays as it was, so that nothing its encoding guess might get wrong is re-encoded.
class CLrcOffsetFile
{
public:
    CLrcOffsetFile() = delete;

    // The file's bytes with each [offset:] line saying offsetMs, or with one such line put first
    // (after a byte-order mark) when there is none; an offset of 0 takes the lines away. UTF-16
    // files get it in UTF-16. Bytes that are no text (zero bytes, yet no UTF-16) come back as
    // they were.
    static QByteArray WithOffset(QByteArrayView bytes, qint64 offsetMs);
    // Rewrites the lyrics file at path so; false when it cannot be read or replaced, or is no
    // text.
    static bool Write(const QString& path, qint64 offsetMs);
};
