#include "lyrics/CLrcDecoder.h"

#include "base/CGb18030Codec.h"

#include <QStringDecoder>

namespace
{
bool IsUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeAs(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}
} // namespace

CLrcDecoder::Encoding CLrcDecoder::Detect(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Encoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return Encoding::Utf16Le;
    if (bytes.startsWith("\xFE\xFF"))
        return Encoding::Utf16Be;
    return IsUtf8(bytes) ? Encoding::Utf8 : Encoding::Gb18030;
}

QString CLrcDecoder::Decode(QByteArrayView bytes)
{
    switch (Detect(bytes)) {
    case Encoding::Utf8:
        return DecodeAs(QStringDecoder::Utf8, bytes);
    case Encoding::Utf8Bom:
        return DecodeAs(QStringDecoder::Utf8, bytes.sliced(3));
    case Encoding::Utf16Le:
        return DecodeAs(QStringDecoder::Utf16LE, bytes.sliced(2));
    case Encoding::Utf16Be:
        return DecodeAs(QStringDecoder::Utf16BE, bytes.sliced(2));
    case Encoding::Gb18030:
        break;
    }
    CGb18030Codec codec;
    return codec.Decode(bytes);
}
