#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "base/CIconvDecoder.h"

#include <iconv.h>

// Unicode text <-> GB18030 bytes (the superset of GBK that the tags Chinese users meet are
// written in). Every byte sequence decodes, invalid bytes as U+FFFD; every text encodes.
class CGb18030Codec
{
public:
    CGb18030Codec();
    ~CGb18030Codec();
    CGb18030Codec(const CGb18030Codec&) = delete;
    CGb18030Codec& operator=(const CGb18030Codec&) = delete;

    QString Decode(QByteArrayView bytes);
    QByteArray Encode(const QString& text);
    // The text's bytes, at most maxBytes of them: a character that would not fit whole is left
    // out with everything after it, so no multi-byte character is ever split.
    QByteArray EncodeCut(const QString& text, qsizetype maxBytes);

private:
    // The bytes of one character, or empty when the converter cannot take it.
    QByteArray EncodeOne(char32_t codePoint);

    CIconvDecoder m_decoder;
    iconv_t m_fromUtf8;
};
