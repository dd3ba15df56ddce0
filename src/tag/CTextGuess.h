#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The encodings that text written by the tools Chinese, Taiwanese and Japanese listeners use
// comes in. Cp1252 stands for "Western": Latin-1 as Windows writes it.
enum class TextEncoding : unsigned char {
    Utf8,
    Utf16LE,
    Utf16BE,
    Gb18030,
    Big5,
    ShiftJis,
    Cp1252,
};

struct CGuessedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Guesses how bytes that do not say their encoding were written, by which decode is valid and
// most plausible. Short texts (a two-character name) are where a guess is hardest, so the legacy
// encodings are scored on what their characters are, not on statistics of long texts.
class CTextGuess
{
public:
    // A whole text file (cue sheet, .lrc, .m3u): a byte-order mark first, then UTF-16 without
    // one (by its zero bytes), then strict UTF-8, then GB18030, Big5, Shift-JIS and cp1252.
    static CGuessedText DecodeDocument(QByteArrayView bytes);

    // Texts that a tag declares Latin-1, pooled, so that one tag gets one encoding: GB18030,
    // Big5 or Shift-JIS only where the bytes are valid in it and far more plausible than as
    // Western text; UTF-8 where they are strict UTF-8 beyond ASCII; otherwise Cp1252.
    static TextEncoding GuessLegacy(const QList<QByteArray>& texts);

    // The bytes decoded as the given encoding; invalid bytes become U+FFFD.
    static QString Decode(QByteArrayView bytes, TextEncoding encoding);

    // A stable name for the settings and the user ("GB18030", "Big5", "Shift-JIS", ...) and back.
    static QString Name(TextEncoding encoding);
    static bool FromName(const QString& name, TextEncoding* encoding);
};
