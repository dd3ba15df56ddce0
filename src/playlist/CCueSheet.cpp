#include "playlist/CCueSheet.h"

#include <QList>
#include <QStringTokenizer>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{

// One line of the sheet as text, and as its own bytes where the encoding keeps ASCII as ASCII
// (the bytes of a FILE name are what a name on the disk may hold).
struct Line
{
    QStringView text;
    QByteArrayView raw;
};

bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\f' || c == u'\v';
}

// The words of a line: bare words, or a quoted text that may hold blanks. A quote left open
// runs to the line's end, as sheets cut short by hand have it.
class CWords
{
public:
    explicit CWords(QStringView text) : m_text(text) {}

    // The next word and where it lay in the line; empty at the line's end.
    bool Next(QStringView* word, qsizetype* from, qsizetype* to)
    {
        while (m_pos < m_text.size() && IsSpace(m_text.at(m_pos)))
            ++m_pos;
        if (m_pos >= m_text.size())
            return false;
        if (m_text.at(m_pos) == u'"') {
            const qsizetype start = ++m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos) != u'"')
                ++m_pos;
            *from = start;
            *to = m_pos;
            if (m_pos < m_text.size())
                ++m_pos;
        } else {
            *from = m_pos;
            while (m_pos < m_text.size() && !IsSpace(m_text.at(m_pos)))
                ++m_pos;
            *to = m_pos;
        }
        *word = m_text.sliced(*from, *to - *from);
        return true;
    }

    QStringView Next()
    {
        QStringView word;
        qsizetype from = 0;
        qsizetype to = 0;
        return Next(&word, &from, &to) ? word : QStringView();
    }

    // Everything after the keyword, unquoted: TITLE Foo Bar is the title "Foo Bar".
    QString Rest()
    {
        QStringView rest = m_text.sliced(std::min(m_pos, m_text.size())).trimmed();
        if (rest.size() >= 2 && rest.front() == u'"' && rest.back() == u'"')
            rest = rest.sliced(1, rest.size() - 2);
        else if (rest.startsWith(u'"'))
            rest = rest.sliced(1);
        return rest.toString();
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// A word in upper-case ASCII, made once per word, so that a line is told apart by plain
// comparisons (a folder scan reads many sheets); empty for a word that holds other characters
// or is longer than any keyword.
class CKeyword
{
public:
    explicit CKeyword(QStringView word)
    {
        if (word.size() > qsizetype(sizeof m_text))
            return;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const char16_t c = word.at(i).unicode();
            if (c > 0x7F)
                return;
            m_text[i] = char(c >= u'a' && c <= u'z' ? c - 32 : c);
        }
        m_size = word.size();
    }

    bool operator==(QByteArrayView keyword) const
    {
        return QByteArrayView(m_text, m_size) == keyword;
    }

private:
    char m_text[24] = {};
    qsizetype m_size = 0;
};

// A word's ASCII bytes in buffer; false for a word with other characters or too long for it.
template <size_t N> bool ToAscii(QStringView word, char (&buffer)[N], qsizetype* size)
{
    if (word.size() > qsizetype(N))
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word.at(i).unicode();
        if (c > 0x7F)
            return false;
        buffer[i] = char(c);
    }
    *size = word.size();
    return true;
}

// A whole word that is a decimal number with an optional sign, as a track or index number.
std::optional<int> ParseInt(QStringView word)
{
    char buffer[16];
    qsizetype size = 0;
    if (!ToAscii(word, buffer, &size))
        return std::nullopt;
    const char* first = buffer;
    if (size > 0 && *first == '+')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, buffer + size, value);
    if (error != std::errc() || end != buffer + size || first == buffer + size)
        return std::nullopt;
    return value;
}

// mm:ss:ff, minutes unbounded (a long image passes 99 minutes); null when it is not one.
std::optional<qint64> ParseTime(QStringView text)
{
    qint64 fields[3] = {};
    int field = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c == u':') {
            if (digits == 0 || ++field > 2)
                return std::nullopt;
            digits = 0;
        } else if (c >= u'0' && c <= u'9') {
            // Six digits of minutes are far beyond any disc, and keep the sum from overflowing.
            if (++digits > 6)
                return std::nullopt;
            fields[field] = fields[field] * 10 + (c.unicode() - u'0');
        } else {
            return std::nullopt;
        }
    }
    if (field != 2 || digits == 0 || fields[1] >= 60 || fields[2] >= CCueSheet::kFramesPerSecond)
        return std::nullopt;
    return (fields[0] * 60 + fields[1]) * CCueSheet::kFramesPerSecond + fields[2];
}

// "-7.25 dB" and "0.988" alike: the number before any unit.
std::optional<double> ParseNumber(QStringView text)
{
    char buffer[64];
    qsizetype size = 0;
    if (!ToAscii(text, buffer, &size))
        return std::nullopt;
    const char* first = buffer;
    if (size > 0 && *first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, buffer + size, value);
    if (error != std::errc() || end != buffer + size || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<CCueSheet> CCueSheet::FromBytes(QByteArrayView bytes,
                                              std::optional<TextEncoding> encoding)
{
    if (bytes.size() > kMaxBytes)
        return std::nullopt;
    CGuessedText decoded;
    if (encoding) {
        decoded.text = CTextGuess::Decode(bytes, *encoding);
        decoded.encoding = *encoding;
        // A byte-order mark read as text would hide the first line's keyword.
        if (decoded.text.startsWith(QChar(0xFEFF)))
            decoded.text.remove(0, 1);
    } else {
        decoded = CTextGuess::DecodeDocument(bytes);
    }
    CCueSheet sheet = Parse(decoded.text);
    if (sheet.m_tracks.isEmpty())
        return std::nullopt;
    sheet.m_raw = bytes.toByteArray();
    sheet.m_encoding = decoded.encoding;
    // The names' own bytes, for a disk that keeps names as the sheet's writer did. Each line
    // ends at the same newline in the bytes as in the text for every encoding but UTF-16 (none
    // uses the byte of '\n' or '"' inside a character), so the FILE lines are found again.
    if (decoded.encoding != TextEncoding::Utf16LE && decoded.encoding != TextEncoding::Utf16BE) {
        qsizetype file = 0;
        for (qsizetype start = 0; start < bytes.size() && file < sheet.m_files.size();) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = bytes.size();
            QByteArrayView line = bytes.sliced(start, end - start).trimmed();
            start = end + 1;
            if (line.startsWith("\xEF\xBB\xBF"))
                line = line.sliced(3).trimmed();
            if (line.size() < 5 || qstrnicmp(line.data(), "FILE", 4) != 0 || line.at(4) > ' ')
                continue;
            line = line.sliced(4).trimmed();
            if (line.startsWith('"')) {
                const qsizetype close = line.indexOf('"', 1);
                line = close < 0 ? line.sliced(1) : line.sliced(1, close - 1);
            } else {
                const qsizetype blank = line.lastIndexOf(' ');
                line = blank < 0 ? line : line.first(blank);
            }
            if (!line.isEmpty())
                sheet.m_files[file].rawName = line.toByteArray();
            ++file;
        }
    }
    return sheet;
}

CCueSheet CCueSheet::Parse(const QString& text)
{
    CCueSheet sheet;
    Track* track = nullptr;
    for (QStringView line : qTokenize(text, u'\n')) {
        CWords words(line);
        const QStringView word = words.Next();
        if (word.isEmpty())
            continue;
        const CKeyword keyword(word);
        if (keyword == "FILE") {
            // FILE "name" TYPE: the type is the last word, the name everything before it.
            QStringView rest = line.trimmed().sliced(4).trimmed();
            QString name;
            if (rest.startsWith(u'"')) {
                const qsizetype close = rest.indexOf(u'"', 1);
                name = (close < 0 ? rest.sliced(1) : rest.sliced(1, close - 1)).toString();
            } else {
                const qsizetype blank = rest.lastIndexOf(u' ');
                name = (blank < 0 ? rest : rest.first(blank)).toString();
            }
            if (name.isEmpty())
                continue;
            // The track open goes on: its INDEX 01 may follow in the new file, its INDEX 00
            // having been in the old one.
            sheet.m_files.append({name.toUtf8(), name});
        } else if (keyword == "TRACK") {
            const std::optional<int> number = ParseInt(words.Next());
            track = nullptr;
            if (!number || *number < 0 || sheet.m_files.isEmpty())
                continue;
            Track next;
            next.number = *number;
            next.file = int(sheet.m_files.size() - 1);
            sheet.m_tracks.append(next);
            track = &sheet.m_tracks.last();
            // Not yet placed: a track is kept only once its INDEX 01 is read.
            track->index01 = -1;
        } else if (keyword == "INDEX") {
            const std::optional<int> index = ParseInt(words.Next());
            const std::optional<qint64> at = ParseTime(words.Next());
            if (!track || !index || !at || sheet.m_files.isEmpty())
                continue;
            const int file = int(sheet.m_files.size() - 1);
            if (*index == 0) {
                track->pregapFile = file;
                track->index00 = *at;
            } else if (*index == 1 && track->index01 < 0) {
                track->file = file;
                track->index01 = *at;
            }
        } else if (keyword == "PREGAP" || keyword == "POSTGAP") {
            const std::optional<qint64> length = ParseTime(words.Next());
            if (!track || !length)
                continue;
            (keyword == "PREGAP" ? track->pregap : track->postgap) = *length;
        } else if (keyword == "TITLE") {
            (track ? track->title : sheet.m_title) = words.Rest();
        } else if (keyword == "PERFORMER") {
            (track ? track->performer : sheet.m_performer) = words.Rest();
        } else if (keyword == "REM") {
            const CKeyword what(words.Next());
            ReplayGain& gain = track ? track->replayGain : sheet.m_albumGain;
            if (!track && what == "DATE")
                sheet.m_date = words.Rest();
            else if (!track && what == "GENRE")
                sheet.m_genre = words.Rest();
            else if (what == "REPLAYGAIN_ALBUM_GAIN")
                sheet.m_albumGain.gainDb = ParseNumber(words.Next());
            else if (what == "REPLAYGAIN_ALBUM_PEAK")
                sheet.m_albumGain.peak = ParseNumber(words.Next());
            else if (what == "REPLAYGAIN_TRACK_GAIN")
                gain.gainDb = ParseNumber(words.Next());
            else if (what == "REPLAYGAIN_TRACK_PEAK")
                gain.peak = ParseNumber(words.Next());
        }
    }
    sheet.m_tracks.removeIf([](const Track& t) { return t.index01 < 0; });
    return sheet;
}

const CCueSheet::Track* CCueSheet::FindTrack(int number) const
{
    for (const Track& track : m_tracks) {
        if (track.number == number)
            return &track;
    }
    return nullptr;
}

TrackSpan CCueSheet::SpanOf(qsizetype i, int sampleRate) const
{
    TrackSpan span;
    if (i < 0 || i >= m_tracks.size())
        return span;
    const Track& track = m_tracks.at(i);
    span.start = FramesToSamples(track.index01, sampleRate);
    // The next track's pregap plays at the end of this one, as a CD player plays it; one that
    // lies in this file's end leaves this track ending with the file.
    if (i + 1 < m_tracks.size() && m_tracks.at(i + 1).file == track.file)
        span.end = FramesToSamples(m_tracks.at(i + 1).index01, sampleRate);
    return span;
}
