#include "base/CGb18030Codec.h"

#include <QList>

#include <cerrno>
#include <limits>

namespace
{
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
const size_t kIconvFailed = static_cast<size_t>(-1);
const char kReplacementUtf8[] = "\xEF\xBF\xBD";
} // namespace

CGb18030Codec::CGb18030Codec()
    : m_toUtf8(iconv_open("UTF-8", "GB18030")), m_fromUtf8(iconv_open("GB18030", "UTF-8"))
{
}

CGb18030Codec::~CGb18030Codec()
{
    if (m_toUtf8 != kNoConverter)
        iconv_close(m_toUtf8);
    if (m_fromUtf8 != kNoConverter)
        iconv_close(m_fromUtf8);
}

QString CGb18030Codec::Decode(QByteArrayView bytes)
{
    if (m_toUtf8 == kNoConverter)
        return QString(bytes.size(), QChar::ReplacementCharacter);

    // One input byte never yields more than three bytes of UTF-8 (a replacement character).
    QByteArray out(bytes.size() * 3 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPos = out.data();
    size_t outLeft = static_cast<size_t>(out.size());

    iconv(m_toUtf8, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(m_toUtf8, &in, &inLeft, &outPos, &outLeft) != kIconvFailed)
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // A byte that starts no valid character: mark it and go on with the next one. A
        // character cut off by the end of the field (EINVAL) is marked once.
        if (outLeft < 3)
            break;
        for (char c : QByteArrayView(kReplacementUtf8, 3))
            *outPos++ = c;
        outLeft -= 3;
        if (errno == EINVAL)
            break;
        ++in;
        --inLeft;
        iconv(m_toUtf8, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(outPos - out.data());
    return QString::fromUtf8(out);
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
        if (one.isEmpty())
            one = QByteArrayLiteral("?");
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
    iconv(m_fromUtf8, nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_fromUtf8, &in, &inLeft, &outPos, &outLeft) == kIconvFailed || inLeft != 0)
        return QByteArray();
    // Flush any shift state so each character stands alone.
    iconv(m_fromUtf8, nullptr, nullptr, &outPos, &outLeft);
    return QByteArray(out, outPos - out);
}
