#pragma once

#include <QByteArrayView>
#include <QString>

// Turns the bytes of a lyrics file into text: UTF-8 with or without a byte-order mark, UTF-16
// LE or BE with one, and GB18030 for bytes that are not valid UTF-8 (files saved by Chinese
// Windows tools).
class CLrcDecoder
{
public:
    enum class Encoding {
        Utf8,
        Utf8Bom,
        Utf16Le,
        Utf16Be,
        Gb18030,
    };

    CLrcDecoder() = delete;

    static Encoding Detect(QByteArrayView bytes);
    // The text without its byte-order mark; bytes that do not decode become U+FFFD.
    static QString Decode(QByteArrayView bytes);
};
