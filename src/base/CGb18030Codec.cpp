/*
 * Decodes through CIconvDecoder and encodes one code point at a time through a second iconv
 * converter. Encode is EncodeCut with the largest limit, and EncodeCut asks EncodeOne for each
 * character's bytes. Encoding changes the converter's state, so concurrent calls on one object
 * need a lock.
 */
#include "base/CGb18030Codec.h"

#include <QList>

#include <limits>

namespace
{
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
const size_t kIconvFailed = static_cast<size_t>(-1);
} // namespace

CGb18030Codec::CGb18030Codec() : m_decoder("GB18030"), m_fromUtf8(iconv_open("GB18030", "UTF-8")) {}

CGb18030Codec::~CGb18030Codec()
{
    if (m_fromUtf8 != kNoConverter)
        iconv_close(m_fromUtf8);
}

QString CGb18030Codec::Decode(QByteArrayView bytes)
{
    return m_decoder.Decode(bytes);
}

QByteArray CGb18030Codec::Encode(const QString& text)
{
    return EncodeCut(text, std::numeric_limits<qsizetype>::max());
}

QByteArray CGb18030Codec::EncodeCut(const QString& text, qsizetype maxBytes)
{
    QByteArray out;
    const QList<uint> codePoints = text.toUcs4();
    for (uint codePoint : codePoints) {
        QByteArray one = EncodeOne(static_cast<char32_t>(codePoint));
        // Without a converter every character ends up here, so the text becomes all question
        // marks.
        if (one.isEmpty())
            one = QByteArrayLiteral("?");
        // With maxBytes 5, three two-byte characters give 4 bytes: the third would make 6.
        if (out.size() + one.size() > maxBytes)
            break;
        out += one;
    }
    return out;
}

QByteArray CGb18030Codec::EncodeOne(char32_t codePoint)
{
    if (m_fromUtf8 == kNoConverter)
        return QByteArray();
    QByteArray utf8 = QString::fromUcs4(&codePoint, 1).toUtf8();
    char out[8];
    char* in = utf8.data();
    size_t inLeft = static_cast<size_t>(utf8.size());
    char* outPos = out;
    size_t outLeft = sizeof(out);
    // Clears any state a failed conversion left behind.
    iconv(m_fromUtf8, nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_fromUtf8, &in, &inLeft, &outPos, &outLeft) == kIconvFailed || inLeft != 0)
        return QByteArray();
    // Flush any shift state so each character stands alone.
    iconv(m_fromUtf8, nullptr, nullptr, &outPos, &outLeft);
    return QByteArray(out, outPos - out);
}
