#pragma once

#include <QByteArray>
#include <QString>

// The cue sheet an album image carries inside: the CUESHEET Vorbis comment of a FLAC file or,
// failing that, its CUESHEET metadata block; the Cuesheet item of the APEv2 tag of an APE,
// WavPack or TAK file.
class CEmbeddedCueSheet
{
public:
    CEmbeddedCueSheet() = delete;

    // Whether the file's kind can carry one, by its name.
    static bool MayHold(const QString& path);
    // The sheet's bytes (UTF-8, as both tags hold text), or empty when there is none.
    static QByteArray Read(const QString& path);
};
