/*
 * Reads and writes the fixed 128-byte record without touching a file. Reading guesses one encoding
 * from the raw bytes of the five texts, then decodes each field with it. Writing goes through
 * Update, which decodes the old record, compares text by text and overwrites only the fields that
 * differ; Build is the same step against a blank tag.
 */
#include "tag/CId3v1Codec.h"

#include <QList>

#include <algorithm>
#include <array>

namespace
{
struct FieldPlace
{
    qsizetype offset;
    qsizetype length;
};

constexpr FieldPlace kTitle{3, 30};
constexpr FieldPlace kArtist{33, 30};
constexpr FieldPlace kAlbum{63, 30};
constexpr FieldPlace kYear{93, 4};
constexpr FieldPlace kComment{97, 30};
// ID3v1.1: a comment of at most 28 bytes, a zero, then the track number.
constexpr qsizetype kTrackMark = 125;
constexpr qsizetype kTrack = 126;
constexpr qsizetype kGenre = 127;

// Must stay in the order Texts returns, because Update pairs the two arrays by index.
constexpr std::array<FieldPlace, 5> kPlaces{kTitle, kArtist, kAlbum, kYear, kComment};

// The result is a view into record, so it lives no longer than those bytes. The record must reach
// the field's end; callers check for 128 bytes first.
QByteArrayView FieldBytes(QByteArrayView record, FieldPlace place)
{
    QByteArrayView field = record.sliced(place.offset, place.length);
    const qsizetype end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return field;
}

// The pointers refer into fields, which must outlive the array.
std::array<const QString*, 5> Texts(const CId3v1Codec::Fields& fields)
{
    return {&fields.title, &fields.artist, &fields.album, &fields.year, &fields.comment};
}
} // namespace

bool CId3v1Codec::IsTag(QByteArrayView record)
{
    return record.size() == kSize && record.startsWith("TAG");
}

quint8 CId3v1Codec::Genre(QByteArrayView record)
{
    return record.size() == kSize ? static_cast<quint8>(record[kGenre]) : 0;
}

int CId3v1Codec::Track(QByteArrayView record)
{
    // The zero at 125 tells a track number from comment text: with it, a 7 at 126 is track 7,
    // while without it byte 126 is the comment's last character. A stored 0 reads the same as no
    // number.
    if (record.size() != kSize || record[kTrackMark] != '\0')
        return 0;
    return static_cast<quint8>(record[kTrack]);
}

TextEncoding CId3v1Codec::Encoding(QByteArrayView record)
{
    if (record.size() != kSize)
        return CTextGuess::GuessLegacy({});
    QList<QByteArray> texts;
    QList<QByteArray> uncut;
    bool cut = false;
    for (const FieldPlace& place : kPlaces) {
        const QByteArrayView text = FieldBytes(record, place);
        texts.append(text.toByteArray());
        // Taggers cut a text at the field's end even inside a double-byte character; without
        // its lone first half the rest may still be plain GBK, Big5 or Shift-JIS.
        const bool cutHere =
            text.size() == place.length && static_cast<quint8>(text.back()) >= 0x80;
        cut = cut || cutHere;
        uncut.append(cutHere ? text.chopped(1).toByteArray() : text.toByteArray());
    }
    // The whole bytes are guessed first. The shortened ones are tried only when a field was cut
    // and the first guess fell to Cp1252, and their guess wins only if it names something other
    // than Cp1252 or UTF-8.
    const TextEncoding encoding = CTextGuess::GuessLegacy(texts);
    if (!cut || encoding != TextEncoding::Cp1252)
        return encoding;
    const TextEncoding withoutCut = CTextGuess::GuessLegacy(uncut);
    return withoutCut == TextEncoding::Cp1252 || withoutCut == TextEncoding::Utf8 ? encoding
                                                                                  : withoutCut;
}

CId3v1Codec::Fields CId3v1Codec::Read(QByteArrayView record)
{
    Fields fields;
    if (record.size() != kSize)
        return fields;
    const TextEncoding encoding = Encoding(record);
    fields.title = ReadField(record, kTitle.offset, kTitle.length, encoding);
    fields.artist = ReadField(record, kArtist.offset, kArtist.length, encoding);
    fields.album = ReadField(record, kAlbum.offset, kAlbum.length, encoding);
    fields.year = ReadField(record, kYear.offset, kYear.length, encoding);
    fields.comment = ReadField(record, kComment.offset, kComment.length, encoding);
    return fields;
}

QByteArray CId3v1Codec::Build(const Fields& fields, quint8 genre)
{
    QByteArray record(kSize, '\0');
    record.replace(0, 3, "TAG");
    record[kGenre] = static_cast<char>(genre);
    // Against a record of empty texts, every text that is not empty is new.
    return Update(record, fields);
}

QByteArray CId3v1Codec::Update(QByteArrayView previous, const Fields& fields)
{
    QByteArray record = previous.toByteArray();
    // Build comes back here with a record that passes IsTag, so this goes round once at most.
    if (!IsTag(record))
        return Build(fields, 0);
    const Fields read = Read(previous);
    const std::array<const QString*, 5> before = Texts(read);
    const std::array<const QString*, 5> after = Texts(fields);
    const int track = Track(previous);
    for (std::size_t i = 0; i < kPlaces.size(); ++i) {
        // Texts are compared as decoded, so an untouched field keeps bytes that would encode
        // differently or did not decode at all.
        if (*after[i] == *before[i])
            continue;
        FieldPlace place = kPlaces[i];
        const QByteArray bytes = Encode(*after[i], place.length);
        // Clearing just 28 bytes (125 - 97) leaves the zero at 125 and the track at 126 in place.
        // A comment of 29 or 30 bytes needs that room, so the whole field is cleared and the track
        // number goes.
        if (place.offset == kComment.offset && track != 0 &&
            bytes.size() <= kTrackMark - kComment.offset)
            place.length = kTrackMark - kComment.offset;
        // Zeros go in before the text, or a shorter one would leave the tail of the old behind it.
        std::fill(record.begin() + place.offset, record.begin() + place.offset + place.length,
                  '\0');
        std::copy(bytes.begin(), bytes.end(), record.begin() + place.offset);
    }
    return record;
}

QString CId3v1Codec::ReadField(QByteArrayView record, qsizetype offset, qsizetype length,
                               TextEncoding encoding)
{
    // A field that fills its length has no zero byte; it never runs on into the next one.
    return CTextGuess::Decode(FieldBytes(record, FieldPlace{offset, length}), encoding);
}

QByteArray CId3v1Codec::Encode(const QString& text, qsizetype maxBytes)
{
    QString writable;
    writable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid pair is copied as a unit, the inner ++i stepping over its low half; a half on
        // its own falls through both branches and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            writable += c;
            writable += text[++i];
        } else if (!c.isSurrogate() && c != QChar::ReplacementCharacter) {
            writable += c;
        }
    }
    return m_text.EncodeCut(writable, maxBytes);
}
