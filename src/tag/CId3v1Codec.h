#pragma once

#include "base/CGb18030Codec.h"
#include "tag/CTextGuess.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The 128-byte ID3 version 1 record at the end of an audio file, on bytes. Its text fields hold
// no word on their encoding: they are read in the one encoding guessed for the whole record, and
// texts the user typed are written as GB18030 (GBK), as the Chinese tools that wrote most of them.
class CId3v1Codec
{
public:
    static constexpr qsizetype kSize = 128;

    // The five texts the song information dialog shows and edits.
    struct Fields
    {
        QString title;
        QString artist;
        QString album;
        QString year;
        QString comment;

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    // True for 128 bytes that begin with "TAG".
    static bool IsTag(QByteArrayView record);
    // The genre byte of a record of 128 bytes.
    static quint8 Genre(QByteArrayView record);
    // The ID3v1.1 track number (the comment's last byte behind a zero), 0 when there is none.
    static int Track(QByteArrayView record);
    // The encoding the record's texts are read in, guessed from all five of them together.
    static TextEncoding Encoding(QByteArrayView record);

    // The texts of a tag; each field ends at its first zero byte or at its own end.
    Fields Read(QByteArrayView record);
    // A new record from five texts: each cut to its field at a whole character, the rest zero.
    QByteArray Build(const Fields& fields, quint8 genre);
    // The record `previous` (a tag) with the texts that differ from its reading replaced. A text
    // as it was read keeps its bytes, whatever follows its end; the genre and a track number
    // the new comment leaves room for are kept, so saving what was read changes no byte.
    QByteArray Update(QByteArrayView previous, const Fields& fields);

private:
    QString ReadField(QByteArrayView record, qsizetype offset, qsizetype length,
                      TextEncoding encoding);
    // The text's GB18030 bytes, at most maxBytes of them, cut at a whole character. Characters
    // that stand for bytes that did not decode, and halves of a surrogate pair, are left out:
    // they have no bytes of their own to write.
    QByteArray Encode(const QString& text, qsizetype maxBytes);

    CGb18030Codec m_text;
};
