#include "lyrics/CLrcParser.h"

#include <QStringList>

#include <algorithm>

namespace
{
// "<999:59.999>"
constexpr qsizetype kLongestTag = 12;

// Physical lines, ended by "\n", "\r\n" or "\r"; a last line break starts no further line.
QList<QStringView> SplitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

// Reads 1..maxDigits ASCII digits at pos; -1 when there are none.
qint64 ReadNumber(QStringView s, qsizetype& pos, int maxDigits)
{
    qint64 value = 0;
    int digits = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= u'0' && s[pos] <= u'9') {
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

// The tags of a line such as "[00:12.00][01:02.50]words": their times, and the words after.
struct LeadingTimes
{
    QList<qint64> times;
    QStringView rest;
};

LeadingTimes ReadLeadingTimes(QStringView line)
{
    LeadingTimes found;
    qsizetype pos = 0;
    while (pos < line.size() && line[pos] == u'[') {
        const qsizetype close = line.indexOf(u']', pos);
        if (close < 0)
            break;
        const qint64 ms = CLrcParser::ParseTime(line.sliced(pos + 1, close - pos - 1));
        if (ms < 0)
            break;
        found.times.append(ms);
        pos = close + 1;
        while (pos < line.size() && line[pos].isSpace() && pos + 1 < line.size() &&
               line[pos + 1] == u'[')
            ++pos;
    }
    found.rest = line.sliced(pos).trimmed();
    return found;
}

// "[key:value]" with an ASCII letter key; false for anything else.
bool ReadIdTag(QStringView line, QString& key, QStringView& value)
{
    if (line.size() < 3 || line.front() != u'[' || line.back() != u']')
        return false;
    const qsizetype colon = line.indexOf(u':');
    if (colon < 1)
        return false;
    const QStringView name = line.sliced(1, colon - 1).trimmed();
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    key = name.toString().toLower();
    value = line.sliced(colon + 1, line.size() - colon - 2).trimmed();
    return true;
}

// The words of a line with their <mm:ss.xx> times taken out. A tag that is not a time stays
// as text. lineMs is when the line starts: words before the first tag start then.
LyricLine ReadWords(qint64 lineMs, QStringView rest)
{
    LyricLine line;
    line.timeMs = lineMs;
    QString& text = line.text;
    text.reserve(rest.size());
    qsizetype pos = 0;
    qint64 lastMs = lineMs;
    while (pos < rest.size()) {
        if (rest[pos] == u'<') {
            // A time is short; looking no further keeps a line of many '<' linear.
            const qsizetype close =
                rest.sliced(pos, std::min(kLongestTag, rest.size() - pos)).indexOf(u'>');
            const qint64 ms =
                close < 0 ? -1 : CLrcParser::ParseTime(rest.sliced(pos + 1, close - 1));
            if (ms >= 0) {
                // Times that run backwards would make the fill jump back.
                lastMs = std::max(ms, lastMs);
                if (!line.words.isEmpty() && line.words.back().start == text.size())
                    line.words.back().timeMs = lastMs;
                else
                    line.words.append(LyricWord{lastMs, text.size()});
                pos += close + 1;
                continue;
            }
        }
        text.append(rest[pos]);
        ++pos;
    }
    if (line.words.isEmpty())
        return line;
    // Blanks around the tags are not sung.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead].isSpace())
        ++lead;
    if (lead > 0) {
        text.remove(0, lead);
        for (LyricWord& word : line.words)
            word.start = std::max<qsizetype>(word.start - lead, 0);
    }
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    // A tag after the last word tells when it ends; any after that one say nothing more.
    const auto past =
        std::find_if(line.words.begin(), line.words.end(),
                     [&text](const LyricWord& word) { return word.start >= text.size(); });
    if (past != line.words.end()) {
        line.endMs = past->timeMs;
        line.words.erase(past, line.words.end());
    }
    // The words before the first tag start with the line.
    if (!line.words.isEmpty() && line.words.front().start > 0)
        line.words.prepend(LyricWord{lineMs, 0});
    // Several tags at one place (blanks taken from the front put many at 0): the last one
    // counts. One pass, as a removal for each would take time with the square of the tags.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < line.words.size(); ++i)
        if (i + 1 == line.words.size() || line.words[i].start != line.words[i + 1].start)
            line.words[kept++] = line.words[i];
    line.words.resize(kept);
    return line;
}

// What the lines given so far take of the bounds. A line sung a thousand times before a long
// text would otherwise give a thousand lines where the file has one, and the joined text would
// grow with the square of the file. Once a line does not fit, none after it is taken either.
class LineBudget
{
public:
    bool IsSpent() const { return m_bSpent; }
    // Counts one more line of chars characters; false, from then on, when it does not fit.
    bool Take(qsizetype chars)
    {
        if (m_bSpent || m_lines == CLrcParser::kMaxLines ||
            chars > CLrcParser::kMaxTextChars - m_chars) {
            m_bSpent = true;
            return false;
        }
        ++m_lines;
        m_chars += chars;
        return true;
    }

private:
    qsizetype m_lines = 0;
    qsizetype m_chars = 0;
    bool m_bSpent = false;
};

} // namespace

qint64 CLrcParser::ParseTime(QStringView tag)
{
    qsizetype pos = 0;
    const qint64 minutes = ReadNumber(tag, pos, 3);
    if (minutes < 0 || pos >= tag.size() || tag[pos] != u':')
        return -1;
    ++pos;
    const qsizetype secondsAt = pos;
    const qint64 seconds = ReadNumber(tag, pos, 2);
    if (seconds < 0 || seconds > 59 || pos - secondsAt != 2)
        return -1;
    qint64 ms = 0;
    if (pos < tag.size()) {
        if (tag[pos] != u'.')
            return -1;
        ++pos;
        const qsizetype fractionAt = pos;
        const qint64 fraction = ReadNumber(tag, pos, 3);
        if (fraction < 0)
            return -1;
        const qsizetype digits = pos - fractionAt;
        ms = digits == 1 ? fraction * 100 : digits == 2 ? fraction * 10 : fraction;
    }
    if (pos != tag.size())
        return -1;
    return (minutes * 60 + seconds) * 1000 + ms;
}

std::optional<CLyrics> CLrcParser::Parse(QStringView text)
{
    const QList<QStringView> lines = SplitLines(text);
    if (lines.size() > kMaxLines)
        return std::nullopt;

    CLyrics lyrics;
    // Timed and plain lines are bounded apart: only one kind is kept in the end.
    QList<LyricLine> timed;
    LineBudget timedBudget;
    QStringList plain;
    LineBudget plainBudget;
    qint64 fileOffsetMs = 0;
    for (QStringView raw : lines) {
        const QStringView line = raw.trimmed();
        const LeadingTimes leading = ReadLeadingTimes(line);
        if (!leading.times.isEmpty()) {
            if (timedBudget.IsSpent())
                continue;
            const qint64 first = leading.times.front();
            const LyricLine words = ReadWords(first, leading.rest);
            // A line sung more than once keeps its word times relative to its start.
            for (qint64 ms : leading.times) {
                if (!timedBudget.Take(words.text.size()))
                    break;
                LyricLine copy = words;
                copy.timeMs = ms;
                for (LyricWord& word : copy.words)
                    word.timeMs += ms - first;
                if (copy.endMs >= 0)
                    copy.endMs += ms - first;
                timed.append(std::move(copy));
            }
            continue;
        }
        QString key;
        QStringView value;
        if (ReadIdTag(line, key, value)) {
            if (key == u"ti")
                lyrics.strTitle = value.toString();
            else if (key == u"ar")
                lyrics.strArtist = value.toString();
            else if (key == u"al")
                lyrics.strAlbum = value.toString();
            else if (key == u"offset") {
                // Taggers write "+ 500" as well as "+500".
                QString number = value.toString();
                number.remove(u' ');
                bool ok = false;
                const qint64 offset = number.toLongLong(&ok);
                if (ok && offset >= -CLyrics::kMaxOffsetMs && offset <= CLyrics::kMaxOffsetMs)
                    fileOffsetMs = offset;
            }
            continue;
        }
        if (plainBudget.Take(line.size()))
            plain.append(line.toString());
    }

    if (!timed.isEmpty()) {
        lyrics.bSynced = true;
        std::stable_sort(timed.begin(), timed.end(), [](const LyricLine& a, const LyricLine& b) {
            return a.timeMs < b.timeMs;
        });
        lyrics.arrLines = std::move(timed);
        lyrics.Shift(fileOffsetMs);
        return lyrics;
    }
    while (!plain.isEmpty() && plain.front().isEmpty())
        plain.removeFirst();
    while (!plain.isEmpty() && plain.back().isEmpty())
        plain.removeLast();
    for (const QString& line : plain)
        lyrics.arrLines.append(LyricLine{0, line, {}, -1});
    lyrics.nOffsetMs = fileOffsetMs;
    return lyrics;
}
