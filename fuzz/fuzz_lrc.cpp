// A lyrics file of any bytes: decoding and parsing never fail, and what comes out is something
// the tracker and the fill can follow (times in order, word places inside their line), and no
// more of it than the parser's bounds allow.
#include "FuzzCheck.h"

#include "lyrics/CLrcDecoder.h"
#include "lyrics/CLrcOffsetFile.h"
#include "lyrics/CLrcParser.h"
#include "lyrics/CLyricsFill.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    // Writing an offset into any file and writing the same one again changes nothing more.
    const QByteArray shifted = CLrcOffsetFile::WithOffset(bytes, -1500);
    FUZZ_CHECK(CLrcOffsetFile::WithOffset(shifted, -1500) == shifted);
    const QString text = CLrcDecoder::Decode(bytes);
    const std::optional<CLyrics> parsed = CLrcParser::Parse(text);
    if (!parsed)
        return 0;
    const CLyrics& lyrics = *parsed;
    // However many times a line is sung, what comes out stays within the parser's bounds, and
    // so does the text the MPRIS metadata joins from every line.
    FUZZ_CHECK(lyrics.arrLines.size() <= CLrcParser::kMaxLines);
    qsizetype chars = 0;
    for (const LyricLine& line : lyrics.arrLines)
        chars += line.text.size();
    FUZZ_CHECK(chars <= CLrcParser::kMaxTextChars);
    FUZZ_CHECK(lyrics.Text().size() == chars + std::max<qsizetype>(lyrics.arrLines.size() - 1, 0));

    qint64 previous = 0;
    for (qsizetype i = 0; i < lyrics.arrLines.size(); ++i) {
        const LyricLine& line = lyrics.arrLines.at(i);
        FUZZ_CHECK(line.timeMs >= 0);
        FUZZ_CHECK(!lyrics.bSynced || line.timeMs >= previous);
        previous = line.timeMs;
        qsizetype start = -1;
        qint64 wordMs = line.timeMs;
        for (const LyricWord& word : line.words) {
            FUZZ_CHECK(word.start > start && word.start < line.text.size());
            FUZZ_CHECK(word.timeMs >= wordMs);
            start = word.start;
            wordMs = word.timeMs;
        }
        FUZZ_CHECK(line.endMs == -1 || line.endMs >= wordMs);
        FUZZ_CHECK(lyrics.LineAt(line.timeMs) >= (lyrics.bSynced ? i : -1));

        // The fill at a few moments stays inside the line and never runs back.
        const qint64 end =
            i + 1 < lyrics.arrLines.size() ? lyrics.arrLines.at(i + 1).timeMs : line.timeMs + 5000;
        double reached = -1;
        for (qint64 ms : {line.timeMs - 1, line.timeMs, (line.timeMs + end) / 2, end, end + 1}) {
            const CLyricsFill fill = CLyricsFill::At(line, end, ms);
            FUZZ_CHECK(fill.from >= 0 && fill.from <= fill.to && fill.to <= line.text.size());
            FUZZ_CHECK(fill.fraction >= 0.0 && fill.fraction <= 1.0);
            FUZZ_CHECK(fill.startMs <= fill.endMs);
            const double here = double(fill.from) + fill.fraction * double(fill.to - fill.from);
            FUZZ_CHECK(here >= reached);
            reached = here;
        }
    }
    // Unsynced lyrics laid over a song stay in order.
    const CLyrics spread = lyrics.SpreadOver(200000);
    for (qsizetype i = 1; i < spread.arrLines.size(); ++i)
        FUZZ_CHECK(spread.arrLines.at(i - 1).timeMs <= spread.arrLines.at(i).timeMs);
    return 0;
}
