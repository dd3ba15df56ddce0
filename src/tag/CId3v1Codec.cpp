/*
 * Moves five texts and a genre byte between a 128-byte record and Fields, with one table of
 * offsets serving both directions so that reading and building agree on the layout. Reading slices
 * a field, cuts it at the first zero byte and decodes it; building copies encoded, already cut
 * text into a zeroed record. Read and Build share the converter in m_text, while IsTag and Genre
 * look only at the bytes.
 */
#include "tag/CId3v1Codec.h"

#include <algorithm>

namespace
{
struct FieldPlace
{
    qsizetype offset;
    qsizetype length;
};

// The fields lie end to end: 3 + 30 = 33, and so on to 97 + 30 = 127, the genre byte.
constexpr FieldPlace kTitle{3, 30};
constexpr FieldPlace kArtist{33, 30};
constexpr FieldPlace kAlbum{63, 30};
constexpr FieldPlace kYear{93, 4};
constexpr FieldPlace kComment{97, 30};
constexpr qsizetype kGenre = 127;
} // namespace

bool CId3v1Codec::IsTag(QByteArrayView record)
{
    return record.size() == kSize && record.startsWith("TAG");
}

quint8 CId3v1Codec::Genre(QByteArrayView record)
{
    return record.size() == kSize ? static_cast<quint8>(record[kGenre]) : 0;
}

CId3v1Codec::Fields CId3v1Codec::Read(QByteArrayView record)
{
    Fields fields;
    if (record.size() != kSize)
        return fields;
    fields.title = ReadField(record, kTitle.offset, kTitle.length);
    fields.artist = ReadField(record, kArtist.offset, kArtist.length);
    fields.album = ReadField(record, kAlbum.offset, kAlbum.length);
    fields.year = ReadField(record, kYear.offset, kYear.length);
    fields.comment = ReadField(record, kComment.offset, kComment.length);
    return fields;
}

QByteArray CId3v1Codec::Build(const Fields& fields, quint8 genre)
{
    // WriteField copies only the text's own bytes, so this zero fill is what ends a short text for
    // ReadField.
    QByteArray record(kSize, '\0');
    record.replace(0, 3, "TAG");
    WriteField(record, kTitle.offset, kTitle.length, fields.title);
    WriteField(record, kArtist.offset, kArtist.length, fields.artist);
    WriteField(record, kComment.offset, kComment.length, fields.comment);
    WriteField(record, kYear.offset, kYear.length, fields.year);
    WriteField(record, kAlbum.offset, kAlbum.length, fields.album);
    record[kGenre] = static_cast<char>(genre);
    return record;
}

QString CId3v1Codec::ReadField(QByteArrayView record, qsizetype offset, qsizetype length)
{
    // A field that fills its length has no zero byte; it never runs on into the next one.
    QByteArrayView field = record.sliced(offset, length);
    const qsizetype end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return m_text.Decode(field);
}

void CId3v1Codec::WriteField(QByteArray& record, qsizetype offset, qsizetype length,
                             const QString& text)
{
    // The cut keeps the copy inside its field: of 16 two-byte characters, 15 fit in 30 bytes.
    const QByteArray bytes = m_text.EncodeCut(text, length);
    std::copy(bytes.begin(), bytes.end(), record.begin() + offset);
}
