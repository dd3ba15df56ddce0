#pragma once

#include "tag/CTextGuess.h"

#include <QByteArrayView>
#include <QString>

// Turns the bytes of a lyrics file into text, in the encoding its bytes show: a byte-order mark,
// UTF-16 without one, UTF-8, or the legacy encodings of the Chinese, Taiwanese and Japanese
// Windows tools that saved most of them (GB18030, Big5, Shift-JIS).
class CLrcDecoder
{
public:
    CLrcDecoder() = delete;

    static TextEncoding Detect(QByteArrayView bytes);
    // The text without its byte-order mark; bytes that do not decode become U+FFFD.
    static QString Decode(QByteArrayView bytes);
};
