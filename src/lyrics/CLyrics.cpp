/*
 * Looks up the lyrics line current at a moment and rewrites line times. The lookups use a binary
 * search, so arrLines must be in time order, which Shift and SpreadOver both keep. SpreadOver
 * works on a copy, while Shift changes the object itself.
 */
#include "lyrics/CLyrics.h"

#include <QStringList>

#include <algorithm>

int CLyrics::LineAt(qint64 ms) const
{
    if (!bSynced)
        return -1;
    const auto after =
        std::upper_bound(arrLines.cbegin(), arrLines.cend(), ms,
                         [](qint64 t, const LyricLine& line) { return t < line.timeMs; });
    // Of lines with equal times the last wins: with times 0, 1000, 1000 and 2000, ms 1000 gives
    // index 2.
    return static_cast<int>(after - arrLines.cbegin()) - 1;
}

qint64 CLyrics::NextChangeAfter(qint64 ms) const
{
    if (!bSynced)
        return -1;
    const int next = LineAt(ms) + 1;
    return next < arrLines.size() ? arrLines.at(next).timeMs : -1;
}

QString CLyrics::Text() const
{
    QStringList texts;
    texts.reserve(arrLines.size());
    for (const LyricLine& line : arrLines)
        texts << line.text;
    return texts.join(QLatin1Char('\n'));
}

void CLyrics::Shift(qint64 offsetMs)
{
    nOffsetMs += offsetMs;
    if (!bSynced)
        return;
    // -1 stands for "not given" and stays so.
    const auto shifted = [offsetMs](qint64 ms) {
        // With an offset of 500, 2000 becomes 1500 but 300 becomes 0, so shifting back does not
        // restore it.
        return ms < 0 ? ms : std::max<qint64>(ms - offsetMs, 0);
    };
    for (LyricLine& line : arrLines) {
        line.timeMs = shifted(line.timeMs);
        line.endMs = shifted(line.endMs);
        for (LyricWord& word : line.words)
            word.timeMs = shifted(word.timeMs);
    }
}

CLyrics CLyrics::SpreadOver(qint64 lengthMs) const
{
    if (bSynced || lengthMs <= 0)
        return *this;
    CLyrics spread = *this;
    spread.arrLines.clear();
    for (const LyricLine& line : arrLines)
        if (!line.text.trimmed().isEmpty())
            spread.arrLines.append(LyricLine{0, line.text, {}, -1});
    const qint64 count = spread.arrLines.size();
    if (count == 0)
        return spread;
    // Multiplying before dividing loses less to rounding: three lines over 9000 ms start at 0,
    // 3000 and 6000.
    for (qint64 i = 0; i < count; ++i)
        spread.arrLines[i].timeMs = std::max<qint64>(lengthMs, 0) * i / count;
    spread.bSynced = true;
    spread.bSpread = true;
    return spread;
}
