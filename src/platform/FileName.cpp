#include "platform/FileName.h"

#include <QStringDecoder>

QString FileName::Decode(const QByteArray& bytes)
{
    // Qt 6 takes every local file name as UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}
