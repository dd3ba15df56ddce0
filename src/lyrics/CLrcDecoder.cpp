/*
 * Both methods run CTextGuess::DecodeDocument afresh, one keeping the encoding, the other the
 * text.
 */
#include "lyrics/CLrcDecoder.h"

TextEncoding CLrcDecoder::Detect(QByteArrayView bytes)
{
    return CTextGuess::DecodeDocument(bytes).encoding;
}

QString CLrcDecoder::Decode(QByteArrayView bytes)
{
    return CTextGuess::DecodeDocument(bytes).text;
}
