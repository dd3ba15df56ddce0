/*
 * Works out which characters of a line are being sung at ms and how far along they are. At picks
 * the span, a word when the line has word times and otherwise a single character, and Span turns
 * its start and end into a fraction from 0 to 1. The resume time is set only while the chosen span
 * has not begun.
 */
#include "lyrics/CLyricsFill.h"

#include <algorithm>

namespace
{
CLyricsFill Span(qsizetype from, qsizetype to, qint64 startMs, qint64 endMs, qint64 ms)
{
    CLyricsFill fill;
    fill.from = from;
    fill.to = to;
    fill.startMs = startMs;
    // An end before the start makes a span of no length, which counts as done from its start on,
    // so the division below never meets zero.
    fill.endMs = std::max(endMs, startMs);
    if (ms >= fill.endMs)
        fill.fraction = 1.0;
    else if (ms > startMs)
        fill.fraction =
            static_cast<double>(ms - startMs) / static_cast<double>(fill.endMs - startMs);
    return fill;
}
} // namespace

CLyricsFill CLyricsFill::At(const LyricLine& line, qint64 lineEndMs, qint64 ms)
{
    const qsizetype size = line.text.size();
    const qint64 lastEnd = line.endMs >= 0 ? line.endMs : lineEndMs;
    if (line.words.isEmpty()) {
        // Without word times each character gets an even share of the line's time.
        const qint64 length = std::max<qint64>(lastEnd - line.timeMs, 0);
        // An empty line counts as one character, which keeps the divisions by count valid; the
        // limits to size then give it an empty span.
        const qint64 count = std::max<qsizetype>(size, 1);
        qint64 k = 0;
        if (ms >= lastEnd)
            k = count - 1;
        else if (ms > line.timeMs && length > 0)
            k = (ms - line.timeMs) * count / length;
        // Four characters from 1000 to 3000 ms: at 1700 k is 700 * 4 / 2000 = 1, so the span is
        // [1, 2) from 1500 to 2000 and its fraction 0.4.
        CLyricsFill fill =
            Span(std::min<qsizetype>(k, size), std::min<qsizetype>(k + 1, size),
                 line.timeMs + length * k / count, line.timeMs + length * (k + 1) / count, ms);
        if (ms < line.timeMs)
            fill.resumeMs = line.timeMs;
        return fill;
    }
    // The word being sung: the last one whose time has come (the first before any has).
    const auto next =
        std::upper_bound(line.words.cbegin(), line.words.cend(), ms,
                         [](qint64 t, const LyricWord& word) { return t < word.timeMs; });
    const qsizetype k = std::max<qsizetype>(next - line.words.cbegin() - 1, 0);
    const LyricWord& word = line.words.at(k);
    const bool last = k + 1 == line.words.size();
    const qsizetype to = last ? size : line.words.at(k + 1).start;
    // A word fills until the next word's time, so a gap between words counts as part of the
    // earlier one.
    const qint64 endMs = last ? lastEnd : line.words.at(k + 1).timeMs;
    CLyricsFill fill = Span(word.start, to, word.timeMs, endMs, ms);
    if (ms < word.timeMs)
        fill.resumeMs = word.timeMs;
    return fill;
}
