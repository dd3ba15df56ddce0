#pragma once

#include <QByteArray>
#include <QString>

// The CUESHEET metadata block of a FLAC file (what `flac --cuesheet` stores), written out as the
// text of a cue sheet, so that it is read as any other sheet. The block counts in samples of a
// CD's 44.1 kHz; the text counts in CD frames of 588 samples.
class CFlacCueBlock
{
public:
    CFlacCueBlock() = delete;

    // The sheet's text, or empty when the file holds no such block (or is no FLAC file).
    static QByteArray ReadAsSheet(const QString& path);
    // The same for the block's bytes, without its header; empty when they do not parse.
    static QByteArray SheetOf(const QByteArray& block);
};
