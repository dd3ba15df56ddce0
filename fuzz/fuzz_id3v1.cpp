// The ID3v1 tag at the end of a song file, as the song information dialog reads and saves it.
#include "FuzzCheck.h"

#include "tag/CId3v1Codec.h"
#include "tag/CTagFile.h"

#include <QList>

namespace
{
using Fields = CId3v1Codec::Fields;

QList<QString*> Texts(Fields& fields)
{
    return {&fields.title, &fields.artist, &fields.album, &fields.year, &fields.comment};
}

// Field widths in the order of Texts.
constexpr qsizetype kWidths[] = {30, 30, 30, 4, 30};

// The longest run of whole characters from the start of text whose bytes fit width, as the
// reader gives it back; the text has no zero character.
QString CutToWidth(CGb18030Codec& codec, const QString& text, qsizetype width)
{
    const QList<uint> points = text.toUcs4();
    QString kept;
    qsizetype used = 0;
    for (uint point : points) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&point), 1);
        const QByteArray bytes = codec.Encode(one);
        if (used + bytes.size() > width)
            break;
        used += bytes.size();
        // The few private-use code points without a GB18030 mapping are written as "?".
        const bool privateUse = point >= 0xE000 && point <= 0xF8FF;
        kept += privateUse && bytes == "?" ? QStringLiteral("?") : one;
    }
    return kept;
}

// Five texts made from the input: its UTF-8 reading split at the zero bytes.
Fields TextsFrom(const QByteArray& bytes)
{
    Fields fields;
    const QList<QByteArray> parts = bytes.split('\0');
    QList<QString*> texts = Texts(fields);
    for (qsizetype i = 0; i < texts.size() && i < parts.size(); ++i)
        *texts[i] = QString::fromUtf8(parts[i]);
    return fields;
}

// Field offsets in the order of Texts.
constexpr qsizetype kOffsets[] = {3, 33, 63, 93, 97};

void CheckRecordRoundTrip(CId3v1Codec& id3, CGb18030Codec& codec, const QByteArray& input)
{
    Fields texts = TextsFrom(input);
    const quint8 genre = input.isEmpty() ? 0 : quint8(input.back());
    const QByteArray record = id3.Build(texts, genre);
    FUZZ_CHECK(record.size() == CId3v1Codec::kSize);
    FUZZ_CHECK(CId3v1Codec::IsTag(record));
    FUZZ_CHECK(CId3v1Codec::Genre(record) == genre);
    // Each text is written as GB18030, cut at a whole character; a character that stands for
    // bytes that did not decode has no bytes of its own and is left out.
    QList<QString*> sent = Texts(texts);
    for (qsizetype i = 0; i < sent.size(); ++i) {
        QByteArray field = record.mid(kOffsets[i], kWidths[i]);
        field.truncate(field.indexOf('\0') < 0 ? field.size() : field.indexOf('\0'));
        QString writable = *sent[i];
        writable.remove(QChar::ReplacementCharacter);
        FUZZ_CHECK(codec.Decode(field) == CutToWidth(codec, writable, kWidths[i]));
    }
    // Read texts saved again change no byte.
    FUZZ_CHECK(id3.Update(record, id3.Read(record)) == record);
}

void CheckFileRoundTrip(CTagFile& tags, CId3v1Codec& id3, const QByteArray& input)
{
    const QString path = Fuzz::WorkDir() + QStringLiteral("/song.mp3");
    Fuzz::WriteFile(path, input);
    const CTagFile::ReadResult read = tags.Read(path);
    if (input.size() < CId3v1Codec::kSize) {
        FUZZ_CHECK(read.error != CFileError::Cause::None);
        FUZZ_CHECK(tags.Save(path, read.fields) != CFileError::Cause::None);
        FUZZ_CHECK(Fuzz::ReadFile(path) == input);
        return;
    }
    FUZZ_CHECK(read.error == CFileError::Cause::None);
    const QByteArray last = input.right(CId3v1Codec::kSize);
    FUZZ_CHECK(read.hasTag == CId3v1Codec::IsTag(last));
    FUZZ_CHECK(read.fields == (read.hasTag ? id3.Read(last) : Fields()));

    // Saving what was read touches nothing before the tag; a file without one grows by a tag.
    FUZZ_CHECK(tags.Save(path, read.fields) == CFileError::Cause::None);
    const QByteArray saved = Fuzz::ReadFile(path);
    const qsizetype kept = read.hasTag ? input.size() - CId3v1Codec::kSize : input.size();
    FUZZ_CHECK(saved.size() == kept + CId3v1Codec::kSize);
    FUZZ_CHECK(saved.left(kept) == input.left(kept));
    FUZZ_CHECK(saved.right(CId3v1Codec::kSize) == (read.hasTag ? last : id3.Build(Fields(), 0)));

    // From then on reading and saving changes nothing.
    const CTagFile::ReadResult again = tags.Read(path);
    FUZZ_CHECK(again.error == CFileError::Cause::None && again.hasTag);
    FUZZ_CHECK(tags.Save(path, again.fields) == CFileError::Cause::None);
    FUZZ_CHECK(Fuzz::ReadFile(path) == saved);
    FUZZ_CHECK(tags.Read(path).fields == again.fields);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CGb18030Codec codec;
    static CId3v1Codec id3;
    static CTagFile tags;
    const QByteArray input = Fuzz::Bytes(data, size);

    // Any 128 bytes read as texts that each fit their field and never run into the next one.
    QByteArray record = input.left(CId3v1Codec::kSize);
    record.resize(CId3v1Codec::kSize, '\0');
    const Fields fields = id3.Read(record);
    Fields copy = fields;
    const QList<QString*> texts = Texts(copy);
    for (qsizetype i = 0; i < texts.size(); ++i)
        FUZZ_CHECK(texts[i]->size() <= kWidths[i]);

    // Whatever a tag holds, saving its reading writes it back byte for byte.
    if (CId3v1Codec::IsTag(record))
        FUZZ_CHECK(id3.Update(record, fields) == record);

    CheckRecordRoundTrip(id3, codec, input);
    CheckFileRoundTrip(tags, id3, input);
    return 0;
}
