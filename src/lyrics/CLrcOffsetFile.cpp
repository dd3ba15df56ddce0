#include "lyrics/CLrcOffsetFile.h"

#include "base/CSafeSave.h"
#include "base/RegularFile.h"
#include "lyrics/CLyricsLoader.h"
#include "tag/CTextGuess.h"

namespace
{
// The file seen as a run of code units: bytes, or UTF-16 units of either byte order.
class Units
{
public:
    explicit Units(QByteArrayView bytes) : m_bytes(bytes)
    {
        const TextEncoding encoding = CTextGuess::DecodeDocument(bytes).encoding;
        m_width = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1;
        m_bigEndian = encoding == TextEncoding::Utf16BE;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            m_start = 3;
        else if (m_width == 2 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")))
            m_start = 2;
    }

    // Text of a one-byte encoding holds no zero byte: one that does is no lyrics file, and a
    // line written into it could make its bytes read as UTF-16 the next time.
    bool IsText() const { return m_width == 2 || !m_bytes.contains('\0'); }
    qsizetype Start() const { return m_start; }
    qsizetype End() const { return m_start + (m_bytes.size() - m_start) / m_width * m_width; }
    qsizetype Width() const { return m_width; }

    char16_t At(qsizetype byte) const
    {
        const auto b = [this](qsizetype i) { return static_cast<char16_t>(quint8(m_bytes[i])); };
        if (m_width == 1)
            return b(byte);
        return m_bigEndian ? char16_t(b(byte) << 8 | b(byte + 1))
                           : char16_t(b(byte + 1) << 8 | b(byte));
    }

    QByteArray Encode(QStringView ascii) const
    {
        QByteArray out;
        for (const QChar c : ascii) {
            const char low = static_cast<char>(c.unicode());
            if (m_width == 1)
                out += low;
            else if (m_bigEndian)
                out += QByteArray(1, '\0') + low;
            else
                out += QByteArray(1, low) + '\0';
        }
        return out;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_width = 1;
    bool m_bigEndian = false;
    qsizetype m_start = 0;
};

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// True when the line [from, to) is "[offset:...]", spaces allowed, the key in any case.
bool IsOffsetLine(const Units& units, qsizetype from, qsizetype to)
{
    const qsizetype w = units.Width();
    qsizetype at = from;
    const auto skipSpaces = [&] {
        while (at < to && IsSpace(units.At(at)))
            at += w;
    };
    skipSpaces();
    if (at >= to || units.At(at) != u'[')
        return false;
    at += w;
    skipSpaces();
    for (const char16_t letter : u"offset") {
        if (letter == 0)
            break;
        if (at >= to || (units.At(at) | 0x20) != letter)
            return false;
        at += w;
    }
    skipSpaces();
    if (at >= to || units.At(at) != u':')
        return false;
    // The tag is the whole line, as the parser takes it: "[offset:1][00:01.00]x" is no offset.
    qsizetype last = to - w;
    while (last > at && IsSpace(units.At(last)))
        last -= w;
    return last > at && units.At(last) == u']';
}
} // namespace

QByteArray CLrcOffsetFile::WithOffset(QByteArrayView bytes, qint64 offsetMs)
{
    const Units units(bytes);
    if (!units.IsText())
        return bytes.toByteArray();
    const qsizetype w = units.Width();
    const QByteArray tag = units.Encode(QStringLiteral("[offset:%1]").arg(offsetMs));
    QByteArray out = bytes.first(units.Start()).toByteArray();
    bool found = false;
    bool crlf = false;
    qsizetype line = units.Start();
    const qsizetype end = units.End();
    while (line < end) {
        qsizetype stop = line;
        while (stop < end && units.At(stop) != u'\n' && units.At(stop) != u'\r')
            stop += w;
        if (IsOffsetLine(units, line, stop)) {
            found = true;
            if (offsetMs == 0) {
                // No offset is no line, with the line break that ended it.
                line = stop;
                if (line < end && units.At(line) == u'\r')
                    line += w;
                if (line < end && units.At(line) == u'\n')
                    line += w;
                continue;
            }
            out += tag;
        } else {
            out += bytes.sliced(line, stop - line);
        }
        qsizetype next = stop;
        while (next < end && (units.At(next) == u'\n' || units.At(next) == u'\r')) {
            crlf = crlf || units.At(next) == u'\r';
            next += w;
        }
        // Line breaks as they were; a blank line between two is kept as well.
        out += bytes.sliced(stop, next - stop);
        line = next;
    }
    out += bytes.sliced(end);
    if (found || offsetMs == 0)
        return found ? out : bytes.toByteArray();
    return bytes.first(units.Start()).toByteArray() + tag + units.Encode(crlf ? u"\r\n" : u"\n") +
           bytes.sliced(units.Start()).toByteArray();
}

bool CLrcOffsetFile::Write(const QString& path, qint64 offsetMs)
{
    const RegularFile::Contents file = RegularFile::Read(path, CLyricsLoader::kMaxFileBytes);
    if (file.status != RegularFile::Status::Read || !Units(file.bytes).IsText())
        return false;
    return static_cast<bool>(CSafeSave::Write(path, WithOffset(file.bytes, offsetMs)));
}
