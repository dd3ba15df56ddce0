// The GB18030 (GBK) text of ID3v1 tag fields: any bytes decode, any text encodes, and a text cut
// to a byte budget is cut between whole characters.
#include "FuzzCheck.h"

#include "base/CGb18030Codec.h"

#include <QList>

namespace
{
// text with its unpaired surrogates replaced, as every encoder of Unicode text sees it.
QList<uint> CodePoints(const QString& text)
{
    return text.toUcs4();
}

QByteArray EncodeOne(CGb18030Codec& codec, uint point)
{
    return codec.Encode(QString::fromUcs4(reinterpret_cast<const char32_t*>(&point), 1));
}

// The characters as they come back: every one the same, except the two dozen private-use code
// points that glibc's GB18030 table left without a mapping, which are written as "?".
QList<uint> AsWritten(CGb18030Codec& codec, const QList<uint>& points)
{
    QList<uint> written;
    for (uint point : points) {
        const bool privateUse = point >= 0xE000 && point <= 0xF8FF;
        written.append(privateUse && EncodeOne(codec, point) == "?" ? uint('?') : point);
    }
    return written;
}

bool IsPrefix(const QList<uint>& prefix, const QList<uint>& whole)
{
    return prefix.size() <= whole.size() && whole.mid(0, prefix.size()) == prefix;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CGb18030Codec codec;
    const QByteArray bytes = Fuzz::Bytes(data, size);

    // Decoding never loses track: the text it gives encodes and decodes to itself.
    const QString text = codec.Decode(bytes);
    FUZZ_CHECK(text.size() <= bytes.size());
    const QByteArray encoded = codec.Encode(text);
    FUZZ_CHECK(codec.Decode(encoded) == text);
    FUZZ_CHECK(codec.Encode(codec.Decode(encoded)) == encoded);

    // The same bytes taken as UTF-8 give a text with any Unicode character in it.
    const QString unicode = QString::fromUtf8(bytes);
    const QList<uint> points = CodePoints(unicode);
    const QByteArray whole = codec.Encode(unicode);
    const QList<uint> written = AsWritten(codec, points);
    FUZZ_CHECK(CodePoints(codec.Decode(whole)) == written);

    // A cut keeps whole characters only, as many as fit.
    const qsizetype budget = size > 0 ? data[size - 1] % 40 : 0;
    const QByteArray cut = codec.EncodeCut(unicode, budget);
    FUZZ_CHECK(cut.size() <= budget);
    FUZZ_CHECK(whole.startsWith(cut));
    const QList<uint> kept = CodePoints(codec.Decode(cut));
    FUZZ_CHECK(IsPrefix(kept, written));
    if (kept.size() < points.size())
        FUZZ_CHECK(cut.size() + EncodeOne(codec, points[kept.size()]).size() > budget);
    return 0;
}
