#include "base/CIconvDecoder.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace
{
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
const size_t kIconvFailed = static_cast<size_t>(-1);
} // namespace

// To glibc's own form of characters (UCS-4 in the machine's byte order): one step of iconv, where
// UTF-8 would take two and then a third to make the QString.
CIconvDecoder::CIconvDecoder(const char* encoding) : m_toUcs4(iconv_open("WCHAR_T", encoding)) {}

CIconvDecoder::~CIconvDecoder()
{
    if (m_toUcs4 != kNoConverter)
        iconv_close(m_toUcs4);
}

QString CIconvDecoder::Decode(QByteArrayView bytes, bool* allValid)
{
    static_assert(sizeof(wchar_t) == sizeof(char32_t));
    if (allValid)
        *allValid = m_toUcs4 != kNoConverter || bytes.isEmpty();
    if (m_toUcs4 == kNoConverter)
        return QString(bytes.size(), QChar::ReplacementCharacter);

    // One input byte never yields more than one character (a replacement character).
    const auto out = std::make_unique_for_overwrite<char32_t[]>(size_t(bytes.size()) + 1);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPos = reinterpret_cast<char*>(out.get());
    size_t outLeft = (size_t(bytes.size()) + 1) * sizeof(char32_t);

    iconv(m_toUcs4, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(m_toUcs4, &in, &inLeft, &outPos, &outLeft) != kIconvFailed)
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        if (allValid)
            *allValid = false;
        // A byte that starts no valid character: mark it and go on with the next one. A
        // character cut off by the end of the field (EINVAL) is marked once.
        if (outLeft < sizeof(char32_t))
            break;
        const char32_t replacement = QChar::ReplacementCharacter;
        std::memcpy(outPos, &replacement, sizeof replacement);
        outPos += sizeof replacement;
        outLeft -= sizeof replacement;
        if (errno == EINVAL)
            break;
        ++in;
        --inLeft;
        iconv(m_toUcs4, nullptr, nullptr, nullptr, nullptr);
    }
    const qsizetype count =
        (outPos - reinterpret_cast<char*>(out.get())) / qsizetype(sizeof(char32_t));
    // Qt's own fromUcs4 goes through its general converter; the characters here are valid.
    QString text(count * 2, Qt::Uninitialized);
    char16_t* unit = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < count; ++i) {
        const char32_t c = out[size_t(i)];
        if (c < 0x10000) {
            *unit++ = char16_t(c);
        } else {
            *unit++ = QChar::highSurrogate(c);
            *unit++ = QChar::lowSurrogate(c);
        }
    }
    text.truncate(unit - reinterpret_cast<char16_t*>(text.data()));
    return text;
}
