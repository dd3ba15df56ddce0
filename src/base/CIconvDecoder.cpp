#include "base/CIconvDecoder.h"

#include <QByteArray>

#include <cerrno>

namespace
{
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
const size_t kIconvFailed = static_cast<size_t>(-1);
const char kReplacementUtf8[] = "\xEF\xBF\xBD";
} // namespace

CIconvDecoder::CIconvDecoder(const char* encoding) : m_toUtf8(iconv_open("UTF-8", encoding)) {}

CIconvDecoder::~CIconvDecoder()
{
    if (m_toUtf8 != kNoConverter)
        iconv_close(m_toUtf8);
}

QString CIconvDecoder::Decode(QByteArrayView bytes, bool* allValid)
{
    if (allValid)
        *allValid = m_toUtf8 != kNoConverter || bytes.isEmpty();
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
        if (allValid)
            *allValid = false;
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
