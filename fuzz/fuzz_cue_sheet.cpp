// A cue sheet as the player reads it (a .cue beside an image), and the APEv2 tag at the end of a
// TAK image that may carry one: any bytes at all.
#include "FuzzCheck.h"

#include "playlist/CCueSheet.h"
#include "tag/CEmbeddedCueSheet.h"

namespace
{
// What every sheet read holds, in whatever encoding it was read.
void CheckSheet(const std::optional<CCueSheet>& sheet, qsizetype size)
{
    if (!sheet)
        return;
    FUZZ_CHECK(!sheet->Tracks().isEmpty());
    FUZZ_CHECK(!sheet->Files().isEmpty());
    // Every track line takes some bytes of the sheet.
    FUZZ_CHECK(sheet->Tracks().size() <= size / 8);
    for (qsizetype i = 0; i < sheet->Tracks().size(); ++i) {
        const CCueSheet::Track& track = sheet->Tracks().at(i);
        FUZZ_CHECK(track.file >= 0 && track.file < sheet->Files().size());
        FUZZ_CHECK(track.pregapFile < sheet->Files().size());
        FUZZ_CHECK(track.number >= 0 && track.index01 >= 0 && track.index00 >= 0);
        FUZZ_CHECK(sheet->FindTrack(track.number) != nullptr);
        const TrackSpan span = sheet->SpanOf(i, 44100);
        FUZZ_CHECK(span.start >= 0);
        FUZZ_CHECK(span.end == -1 || span.end >= 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::Bytes(data, size);
    const std::optional<CCueSheet> guessed = CCueSheet::FromBytes(input);
    CheckSheet(guessed, input.size());
    if (guessed)
        FUZZ_CHECK(guessed->RawBytes() == input);
    // Read again in the encoding guessed, the sheet is the same.
    if (guessed) {
        const std::optional<CCueSheet> again = CCueSheet::FromBytes(input, guessed->Encoding());
        FUZZ_CHECK(again && again->Tracks().size() == guessed->Tracks().size());
        FUZZ_CHECK(again->Performer() == guessed->Performer());
        FUZZ_CHECK(again->Title() == guessed->Title());
        for (qsizetype i = 0; i < again->Tracks().size(); ++i)
            FUZZ_CHECK(again->Tracks().at(i).title == guessed->Tracks().at(i).title);
    }
    for (const TextEncoding encoding :
         {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Gb18030,
          TextEncoding::Big5, TextEncoding::ShiftJis, TextEncoding::Cp1252})
        CheckSheet(CCueSheet::FromBytes(input, encoding), input.size());

    // The same bytes as a TAK image: its trailing tag's Cuesheet, if any, as UTF-8 text (each
    // byte at most one replacement character).
    const QString path = Fuzz::WorkDir() + QStringLiteral("/image.tak");
    Fuzz::WriteFile(path, input);
    const QByteArray inside = CEmbeddedCueSheet::Read(path);
    FUZZ_CHECK(inside.size() <= 3 * input.size());
    CheckSheet(CCueSheet::FromBytes(inside), inside.size());
    return 0;
}
