#pragma once

#include "tag/CTagInfo.h"

#include <QString>

#include <chrono>

// Reads the tags of one audio file through TagLib: ID3v2.2-2.4, ID3v1, APEv2, Vorbis comments,
// MP4 atoms, ASF and WavPack/APE tags, the first tag of a file that has a field giving it.
// Text that an ID3 tag declares Latin-1 is, in most Chinese collections, GBK or Big5 written by
// Windows tools; each such tag's Latin-1 texts are pooled and their encoding guessed once for the
// whole tag. Text declared UTF-8 or UTF-16, and every other kind of tag, is taken as it says.
// Safe to call from several threads at once.
class CTagReader
{
public:
    CTagReader() = delete;

    // How long the window may wait for the tags of the song it just opened: a longer read means
    // a file system that has stopped answering (a dead network share).
    static constexpr std::chrono::milliseconds kWindowBound{500};

    // The tags of the file at path (a held file name); empty when it has none or cannot be read.
    static CTagInfo Read(const QString& path);
    // As Read, on a worker thread waited for up to `bound`; empty past the bound.
    static CTagInfo ReadWithin(const QString& path, std::chrono::milliseconds bound);
};
