#include "base/FileName.h"

#include "base/CGb18030Codec.h"

#include <QStringList>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr char16_t kEscapeBase = 0xDC00;

bool IsContinuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

bool IsEscape(char16_t unit)
{
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

// The length of the well-formed UTF-8 sequence at p (at most left bytes), or 0 when the first
// byte starts none. Overlong forms, surrogates and code points past U+10FFFF are not
// well-formed, so their bytes are escaped one by one and come back as they were.
int SequenceLength(const uchar* p, qsizetype left)
{
    const uchar b = p[0];
    if (b >= 0xC2 && b <= 0xDF)
        return left >= 2 && IsContinuation(p[1]) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2]))
            return 0;
        if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !IsContinuation(p[1]) || !IsContinuation(p[2]) || !IsContinuation(p[3]))
            return 0;
        if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

bool HasEscape(const QString& name)
{
    // The low half of a pair can fall in the escapes' range too (U+100C80 and others).
    const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (QChar::isHighSurrogate(p[i]) && i + 1 < name.size() && QChar::isLowSurrogate(p[i + 1]))
            ++i;
        else if (IsEscape(p[i]))
            return true;
    }
    return false;
}

bool Stat(const QString& name, struct stat& info)
{
    return ::stat(FileName::Encode(name).constData(), &info) == 0;
}

// Decodes into out, which has room for bytes.size() units (never more are written); returns the
// number of units written.
qsizetype DecodeTo(QByteArrayView bytes, char16_t* out)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    char16_t* const start = out;
    qsizetype i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time: most of any name, whatever else it holds.
        while (size - i >= 8) {
            quint64 word;
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            for (int k = 0; k < 8; ++k)
                out[k] = p[i + k];
            out += 8;
            i += 8;
        }
        if (i == size)
            break;
        const uchar b = p[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        switch (SequenceLength(p + i, size - i)) {
        case 2:
            *out++ = char16_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
            break;
        case 3:
            *out++ = char16_t(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
            break;
        case 4: {
            const char32_t c = ((b & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) |
                               ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
            i += 4;
            break;
        }
        default:
            *out++ = char16_t(kEscapeBase + b);
            ++i;
            break;
        }
    }
    return out - start;
}
} // namespace

QString FileName::Decode(QByteArrayView bytes)
{
    // Most names are ASCII, which Qt checks and converts many bytes at a time.
    if (QtPrivate::isAscii(QLatin1StringView(bytes)))
        return QString::fromLatin1(bytes);
    // No byte yields more than one UTF-16 unit, so the text never outgrows the bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(DecodeTo(bytes, reinterpret_cast<char16_t*>(text.data())));
    return text;
}

bool FileName::IsWellFormed(QByteArrayView bytes)
{
    if (QtPrivate::isAscii(QLatin1StringView(bytes)))
        return true;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = SequenceLength(p + i, size - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QByteArray FileName::Encode(const QString& name)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
    const qsizetype size = name.size();
    if (QtPrivate::isAscii(QStringView(name)))
        return name.toLatin1();
    QByteArray bytes(3 * size, Qt::Uninitialized);
    char* const start = bytes.data();
    char* out = start;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = p[i];
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (IsEscape(u)) {
            *out++ = char(u - kEscapeBase);
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(u, p[++i]);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            // Any other lone surrogate (only a UTF-16 playlist record can hold one) keeps its
            // three bytes, so two such names never become one file name.
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    bytes.truncate(out - start);
    return bytes;
}

QString FileName::Display(const QString& name)
{
    if (!HasEscape(name))
        return name;
    CGb18030Codec codec;
    QStringList parts = name.split(QLatin1Char('/'));
    // A whole component is decoded: GBK bytes can hold runs that happen to be valid UTF-8.
    for (QString& part : parts) {
        if (HasEscape(part))
            part = codec.Decode(Encode(part));
    }
    return parts.join(QLatin1Char('/'));
}

QUrl FileName::ToUrl(const QString& name)
{
    QByteArray url = name.startsWith(QLatin1Char('/')) ? "file://" : "file:";
    url += Encode(name).toPercentEncoding("/");
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

QString FileName::FromUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString host = url.host(QUrl::FullyEncoded);
    if (!host.isEmpty() && !bytes.isEmpty())
        bytes.prepend("//" + host.toLatin1());
    return Decode(bytes);
}

bool FileName::Exists(const QString& name)
{
    struct stat info;
    return Stat(name, info);
}

bool FileName::IsFolder(const QString& name)
{
    struct stat info;
    return Stat(name, info) && S_ISDIR(info.st_mode);
}

bool FileName::Remove(const QString& name)
{
    return ::unlink(Encode(name).constData()) == 0;
}
