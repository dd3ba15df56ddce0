#pragma once

#include "tag/CFileError.h"
#include "tag/CId3v1Codec.h"

#include <QString>

// The ID3v1 tag of one audio file on disk. The file is opened for each read and each save
// and closed again; reading needs read access only.
class CTagFile
{
public:
    struct ReadResult
    {
        CFileError::Cause error = CFileError::Cause::None;
        bool hasTag = false;
        CId3v1Codec::Fields fields;
    };

    // The texts of the file's tag; a file without one gives empty texts.
    ReadResult Read(const QString& path);
    // Writes the texts over the file's tag, or appends a tag when it has none. Of the previous
    // tag, the bytes of each text given as it reads, the genre and the track number are kept. On
    // failure the file is left as it was: one checked write of the whole record, and an append that
    // fails is taken back.
    CFileError::Cause Save(const QString& path, const CId3v1Codec::Fields& fields);

private:
    CId3v1Codec m_codec;
};
