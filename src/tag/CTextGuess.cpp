#include "tag/CTextGuess.h"

#include "base/CIconvDecoder.h"

#include <array>
#include <cstring>
#include <optional>

namespace
{
// Points are given per byte beyond ASCII: 1 is "as a native writer would write it", 0 says
// nothing either way, negative is what text in that encoding rarely holds. A decode that breaks
// the encoding's byte rules scores nothing at all.
using Score = std::optional<double>;

// A legacy reading must beat the Western one by this much before it is taken: a stray é must
// never turn a Western name into two Chinese characters.
constexpr double kLegacyMargin = 0.5;
constexpr double kLegacyFloor = 0.5;

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool InRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

struct Tally
{
    double points = 0;
    qsizetype bytes = 0;

    void Add(double perByte, qsizetype count)
    {
        points += perByte * static_cast<double>(count);
        bytes += count;
    }
    Score Result() const { return bytes == 0 ? 0.0 : points / static_cast<double>(bytes); }
};

// The place of the first byte beyond ASCII from i on, or the end: eight bytes at a time, since
// the texts guessed (cue sheets above all) are mostly ASCII.
qsizetype SkipAscii(QByteArrayView b, qsizetype i)
{
    for (; i + 8 <= b.size(); i += 8) {
        quint64 word = 0;
        std::memcpy(&word, b.data() + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < b.size() && static_cast<unsigned char>(b[i]) < 0x80)
        ++i;
    return i;
}

unsigned char At(QByteArrayView b, qsizetype i)
{
    return i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
}

// One character of a multi-byte encoding: how many bytes it takes and what it is worth a byte.
struct Character
{
    int length = 0;
    double perByte = 0;
};

// Walks the bytes beyond ASCII character by character; no character (length 0) breaks the
// encoding's byte rules.
template <typename Classify> Score WalkCharacters(QByteArrayView b, Classify classify)
{
    Tally tally;
    for (qsizetype i = SkipAscii(b, 0); i < b.size(); i = SkipAscii(b, i)) {
        const Character c = classify(At(b, i), At(b, i + 1), At(b, i + 2), At(b, i + 3));
        if (c.length == 0)
            return std::nullopt;
        tally.Add(c.perByte, c.length);
        i += c.length;
    }
    return tally.Result();
}

// GB2312's first level holds the 3,755 characters of everyday Chinese, its second level the rarer
// ones; GBK's extension and the four-byte forms are rarer still. Kana and box drawing in a
// Chinese reading are the signature of Big5 or Shift-JIS bytes misread.
Character Gb18030Character(unsigned char lead, unsigned char trail, unsigned char third,
                           unsigned char fourth)
{
    if (lead == 0x80 || lead == 0xFF)
        return {};
    if (InRange(trail, 0x30, 0x39))
        return InRange(third, 0x81, 0xFE) && InRange(fourth, 0x30, 0x39) ? Character{4, 0}
                                                                         : Character{};
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
        return {};
    if (trail < 0xA1)
        return {2, 0};
    if (lead == 0xA1 || lead == 0xA3)
        return {2, 0.5};
    if (lead == 0xA2)
        return {2, 0.25};
    if (lead == 0xA4 || lead == 0xA5 || lead == 0xA9)
        return {2, -0.5};
    if (InRange(lead, 0xAA, 0xAF) || InRange(lead, 0xF8, 0xFE))
        return {2, -1};
    if (InRange(lead, 0xB0, 0xD7))
        return {2, 1};
    if (InRange(lead, 0xD8, 0xF7))
        return {2, 0.25};
    return {2, 0};
}

// Big5 puts its 5,401 frequent characters under leads A4-C6 and the 7,652 rarer ones under C9-F9.
Character Big5Character(unsigned char lead, unsigned char trail, unsigned char, unsigned char)
{
    if (!InRange(lead, 0xA1, 0xF9) || !(InRange(trail, 0x40, 0x7E) || InRange(trail, 0xA1, 0xFE)))
        return {};
    if (lead <= 0xA2)
        return {2, 0.5};
    if (lead == 0xA3)
        return {2, 0.25};
    if (lead <= 0xC6)
        return {2, 1};
    if (lead >= 0xC9)
        return {2, 0.25};
    return {2, -1};
}

// Shift-JIS as Windows writes it (code page 932): kana and the first level of kanji are what
// Japanese text is made of.
Character ShiftJisCharacter(unsigned char lead, unsigned char trail, unsigned char, unsigned char)
{
    if (InRange(lead, 0xA1, 0xDF))
        return {1, 0};
    if (!(InRange(lead, 0x81, 0x9F) || InRange(lead, 0xE0, 0xFC)) ||
        !(InRange(trail, 0x40, 0x7E) || InRange(trail, 0x80, 0xFC)))
        return {};
    if (lead == 0x81)
        return {2, 0.5};
    if (lead == 0x82)
        return {2, trail >= 0x9F ? 1.0 : 0.25};
    if (lead == 0x83)
        return {2, trail <= 0x96 ? 1.0 : 0.0};
    if (lead == 0x84 || lead == 0x87 || InRange(lead, 0xED, 0xEE) || lead >= 0xFA)
        return {2, 0};
    if ((lead == 0x88 && trail >= 0x9F) || InRange(lead, 0x89, 0x97) ||
        (lead == 0x98 && trail <= 0x72))
        return {2, 1};
    if (InRange(lead, 0x98, 0xEA))
        return {2, 0.25};
    return {2, -1};
}

Score ScoreGb18030(QByteArrayView b)
{
    return WalkCharacters(b, Gb18030Character);
}

Score ScoreBig5(QByteArrayView b)
{
    return WalkCharacters(b, Big5Character);
}

Score ScoreShiftJis(QByteArrayView b)
{
    return WalkCharacters(b, ShiftJisCharacter);
}

bool IsCp1252Letter(unsigned char c)
{
    return (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E ||
           c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// Western text puts an accented letter inside a word of plain letters ("Björk", "Café"); GBK
// bytes read as Latin-1 give runs of capitals with accents and symbols ("ÁõµÂ»ª").
Score ScoreCp1252(QByteArrayView b)
{
    Tally tally;
    for (qsizetype i = SkipAscii(b, 0); i < b.size(); i = SkipAscii(b, i + 1)) {
        const unsigned char c = At(b, i);
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return std::nullopt;
        const unsigned char before = i > 0 ? At(b, i - 1) : 0;
        const unsigned char after = At(b, i + 1);
        double perByte = -1;
        if (IsCp1252Letter(c)) {
            if (IsAsciiLetter(before) || IsAsciiLetter(after))
                perByte = 1;
            else if (before < 0x80 && after < 0x80)
                perByte = 0;
            else
                perByte = 0.25;
        } else if (c == 0x85 || c == 0x91 || c == 0x92 || c == 0x93 || c == 0x94 || c == 0x96 ||
                   c == 0x97 || c == 0xA0) {
            // Typographic quotes, dashes and the no-break space sit between plain characters.
            perByte = (before < 0x80 && after < 0x80) ? 0.5 : -1;
        }
        tally.Add(perByte, 1);
    }
    return tally.Result();
}

bool IsLetterBlock(char32_t c)
{
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x6FF);
}

// Strict UTF-8 (no overlong forms, no surrogates). Characters of three or four bytes are the
// strong evidence; two-byte ones count as letters only beside other letters, since short GBK
// texts can pass for them.
Score ScoreUtf8(QByteArrayView b, bool* multiByte)
{
    Tally tally;
    *multiByte = false;
    char32_t previous = 0;
    for (qsizetype i = 0; i < b.size();) {
        if (At(b, i) < 0x80) {
            i = SkipAscii(b, i);
            previous = At(b, i - 1);
            continue;
        }
        const unsigned char lead = At(b, i);
        int length = 0;
        char32_t c = 0;
        if (InRange(lead, 0xC2, 0xDF)) {
            length = 2;
            c = lead & 0x1F;
        } else if (InRange(lead, 0xE0, 0xEF)) {
            length = 3;
            c = lead & 0x0F;
        } else if (InRange(lead, 0xF0, 0xF4)) {
            length = 4;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        for (int k = 1; k < length; ++k) {
            const unsigned char next = At(b, i + k);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
            (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
            return std::nullopt;
        if (length >= 3) {
            *multiByte = true;
            tally.Add(1, length);
        } else {
            const unsigned char after = At(b, i + 2);
            const bool besideLetter = IsAsciiLetter(static_cast<unsigned char>(previous)) ||
                                      IsLetterBlock(previous) || IsAsciiLetter(after) ||
                                      InRange(after, 0xC3, 0xDB);
            tally.Add(IsLetterBlock(c) && besideLetter ? 1 : 0, 2);
        }
        previous = c;
        i += length;
    }
    return tally.Result();
}

bool HasHighBytes(QByteArrayView b)
{
    return SkipAscii(b, 0) < b.size();
}

struct Candidate
{
    TextEncoding encoding;
    Score (*score)(QByteArrayView);
};

constexpr std::array<Candidate, 3> kEastAsian{{
    {TextEncoding::Gb18030, ScoreGb18030},
    {TextEncoding::Big5, ScoreBig5},
    {TextEncoding::ShiftJis, ScoreShiftJis},
}};

TextEncoding GuessBytes(QByteArrayView bytes)
{
    if (!HasHighBytes(bytes))
        return TextEncoding::Cp1252;
    bool multiByte = false;
    const Score utf8 = ScoreUtf8(bytes, &multiByte);
    const Score western = ScoreCp1252(bytes);
    if (utf8 && (multiByte || *utf8 >= western.value_or(-1)))
        return TextEncoding::Utf8;

    std::optional<TextEncoding> best;
    double bestScore = kLegacyFloor;
    for (const Candidate& candidate : kEastAsian) {
        const Score score = candidate.score(bytes);
        if (score && *score >= bestScore && (!best || *score > bestScore)) {
            best = candidate.encoding;
            bestScore = *score;
        }
    }
    if (best && (!western || bestScore >= *western + kLegacyMargin))
        return *best;
    if (western)
        return TextEncoding::Cp1252;
    // Bytes that fit nothing: GB18030 was what files of unknown encoding were read as.
    return best.value_or(TextEncoding::Gb18030);
}

const char* IconvName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16LE:
        return "UTF-16LE";
    case TextEncoding::Utf16BE:
        return "UTF-16BE";
    case TextEncoding::Gb18030:
        return "GB18030";
    case TextEncoding::Big5:
        return "BIG5";
    case TextEncoding::ShiftJis:
        return "CP932";
    case TextEncoding::Cp1252:
        return "CP1252";
    }
    return "UTF-8";
}

constexpr std::array<std::pair<TextEncoding, const char*>, 7> kNames{{
    {TextEncoding::Utf8, "UTF-8"},
    {TextEncoding::Utf16LE, "UTF-16LE"},
    {TextEncoding::Utf16BE, "UTF-16BE"},
    {TextEncoding::Gb18030, "GB18030"},
    {TextEncoding::Big5, "Big5"},
    {TextEncoding::ShiftJis, "Shift-JIS"},
    {TextEncoding::Cp1252, "Windows-1252"},
}};

// UTF-16 without a byte-order mark shows itself by the zero bytes of its ASCII characters, all on
// one side; text in any other of our encodings holds no zero byte at all.
std::optional<TextEncoding> Utf16ByZeros(QByteArrayView bytes)
{
    const qsizetype sample = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 8192);
    qsizetype zeroEven = 0;
    qsizetype zeroOdd = 0;
    for (qsizetype i = 0; i < sample; i += 2) {
        zeroEven += bytes[i] == 0;
        zeroOdd += bytes[i + 1] == 0;
    }
    const qsizetype units = sample / 2;
    if (units == 0)
        return std::nullopt;
    if (zeroOdd * 5 >= units && zeroEven * 20 <= zeroOdd)
        return TextEncoding::Utf16LE;
    if (zeroEven * 5 >= units && zeroOdd * 20 <= zeroEven)
        return TextEncoding::Utf16BE;
    return std::nullopt;
}
} // namespace

CGuessedText CTextGuess::DecodeDocument(QByteArrayView bytes)
{
    struct Mark
    {
        QByteArrayView bom;
        TextEncoding encoding;
    };
    static const std::array<Mark, 3> kMarks{{
        {QByteArrayView("\xEF\xBB\xBF", 3), TextEncoding::Utf8},
        {QByteArrayView("\xFF\xFE", 2), TextEncoding::Utf16LE},
        {QByteArrayView("\xFE\xFF", 2), TextEncoding::Utf16BE},
    }};
    for (const Mark& mark : kMarks)
        if (bytes.startsWith(mark.bom))
            return {Decode(bytes.sliced(mark.bom.size()), mark.encoding), mark.encoding};
    if (const std::optional<TextEncoding> utf16 = Utf16ByZeros(bytes))
        return {Decode(bytes, *utf16), *utf16};
    const TextEncoding encoding = GuessBytes(bytes);
    return {Decode(bytes, encoding), encoding};
}

TextEncoding CTextGuess::GuessLegacy(const QList<QByteArray>& texts)
{
    // Pooled with a space between, so that no character is made of two texts' bytes.
    QByteArray pooled;
    for (const QByteArray& text : texts) {
        pooled += text;
        pooled += ' ';
    }
    return GuessBytes(pooled);
}

QString CTextGuess::Decode(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    CIconvDecoder decoder(IconvName(encoding));
    return decoder.Decode(bytes);
}

QString CTextGuess::Name(TextEncoding encoding)
{
    for (const auto& [value, name] : kNames)
        if (value == encoding)
            return QString::fromLatin1(name);
    return QString();
}

bool CTextGuess::FromName(const QString& name, TextEncoding* encoding)
{
    for (const auto& [value, known] : kNames) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) {
            *encoding = value;
            return true;
        }
    }
    return false;
}
