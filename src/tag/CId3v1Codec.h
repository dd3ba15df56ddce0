#pragma once

#include "base/CGb18030Codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The 128-byte ID3 version 1 record at the end of an audio file, on bytes. Its text fields are
// GB18030 (GBK) and are read and written as such; the encoding is never guessed per file.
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

    // The texts of a tag; each field ends at its first zero byte or at its own end.
    Fields Read(QByteArrayView record);
    // A record from five texts: each cut to its field at a whole character, the rest zero.
    QByteArray Build(const Fields& fields, quint8 genre);

private:
    QString ReadField(QByteArrayView record, qsizetype offset, qsizetype length);
    void WriteField(QByteArray& record, qsizetype offset, qsizetype length, const QString& text);

    CGb18030Codec m_text;
};
