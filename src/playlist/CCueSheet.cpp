#include "playlist/CCueSheet.h"

#include <QList>

#include <algorithm>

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

bool Is(QStringView word, QLatin1StringView keyword)
{
    return word.compare(keyword, Qt::CaseInsensitive) == 0;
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
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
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
    for (QStringView line : QStringView(text).split(u'\n')) {
        CWords words(line);
        const QStringView keyword = words.Next();
        if (keyword.isEmpty())
            continue;
        if (Is(keyword, QLatin1StringView("FILE"))) {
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
        } else if (Is(keyword, QLatin1StringView("TRACK"))) {
            bool ok = false;
            const int number = words.Next().toInt(&ok);
            track = nullptr;
            if (!ok || number < 0 || sheet.m_files.isEmpty())
                continue;
            Track next;
            next.number = number;
            next.file = int(sheet.m_files.size() - 1);
            sheet.m_tracks.append(next);
            track = &sheet.m_tracks.last();
            // Not yet placed: a track is kept only once its INDEX 01 is read.
            track->index01 = -1;
        } else if (Is(keyword, QLatin1StringView("INDEX"))) {
            bool ok = false;
            const int index = words.Next().toInt(&ok);
            const std::optional<qint64> at = ParseTime(words.Next());
            if (!track || !ok || !at || sheet.m_files.isEmpty())
                continue;
            const int file = int(sheet.m_files.size() - 1);
            if (index == 0) {
                track->pregapFile = file;
                track->index00 = *at;
            } else if (index == 1 && track->index01 < 0) {
                track->file = file;
                track->index01 = *at;
            }
        } else if (Is(keyword, QLatin1StringView("PREGAP")) ||
                   Is(keyword, QLatin1StringView("POSTGAP"))) {
            const std::optional<qint64> length = ParseTime(words.Next());
            if (!track || !length)
                continue;
            (Is(keyword, QLatin1StringView("PREGAP")) ? track->pregap : track->postgap) = *length;
        } else if (Is(keyword, QLatin1StringView("TITLE"))) {
            (track ? track->title : sheet.m_title) = words.Rest();
        } else if (Is(keyword, QLatin1StringView("PERFORMER"))) {
            (track ? track->performer : sheet.m_performer) = words.Rest();
        } else if (Is(keyword, QLatin1StringView("REM"))) {
            const QStringView what = words.Next();
            ReplayGain& gain = track ? track->replayGain : sheet.m_albumGain;
            if (!track && Is(what, QLatin1StringView("DATE")))
                sheet.m_date = words.Rest();
            else if (!track && Is(what, QLatin1StringView("GENRE")))
                sheet.m_genre = words.Rest();
            else if (Is(what, QLatin1StringView("REPLAYGAIN_ALBUM_GAIN")))
                sheet.m_albumGain.gainDb = ParseNumber(words.Next());
            else if (Is(what, QLatin1StringView("REPLAYGAIN_ALBUM_PEAK")))
                sheet.m_albumGain.peak = ParseNumber(words.Next());
            else if (Is(what, QLatin1StringView("REPLAYGAIN_TRACK_GAIN")))
                gain.gainDb = ParseNumber(words.Next());
            else if (Is(what, QLatin1StringView("REPLAYGAIN_TRACK_PEAK")))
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
