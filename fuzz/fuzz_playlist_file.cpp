// Default.xpl as the player reads it at start-up: any bytes at all.
#include "FuzzCheck.h"

#include "base/FileName.h"
#include "playlist/CPlaylistFile.h"

using Status = CPlaylistFile::Status;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    const CPlaylistFile::Result first = CPlaylistFile::Decode(bytes);
    FUZZ_CHECK(first.status != Status::Missing);
    // Every record takes at least one byte of the file.
    FUZZ_CHECK(first.paths.size() <= qMax<qsizetype>(0, qsizetype(size) - 4));

    // What was read is saved and read again as the same paths.
    // The one change allowed is the file system's own: a name is kept as its bytes, and a
    // UTF-16 record's unpaired surrogate has none, so such a path comes back as that file's
    // name would read.
    const QByteArray saved = CPlaylistFile::Encode(first.paths);
    const CPlaylistFile::Result second = CPlaylistFile::Decode(saved);
    FUZZ_CHECK(second.status == Status::Ok);
    FUZZ_CHECK(second.paths.size() == first.paths.size());
    for (qsizetype i = 0; i < first.paths.size(); ++i)
        FUZZ_CHECK(second.paths.at(i) == FileName::Decode(FileName::Encode(first.paths.at(i))));
    // From then on a save writes the same bytes.
    FUZZ_CHECK(CPlaylistFile::Encode(second.paths) == saved);

    // Bytes after the last record are ignored.
    FUZZ_CHECK(CPlaylistFile::Decode(saved + bytes).paths == second.paths);

    // A file cut short anywhere is damaged and yields the records before the cut, in order.
    if (saved.size() > 4) {
        const qsizetype cut = size > 0 ? qsizetype(data[0]) * 257 % saved.size() : 0;
        const CPlaylistFile::Result partial = CPlaylistFile::Decode(saved.left(cut));
        FUZZ_CHECK(partial.status == Status::Damaged);
        FUZZ_CHECK(partial.paths.size() < second.paths.size());
        FUZZ_CHECK(partial.paths.ToStrings() ==
                   second.paths.ToStrings().mid(0, partial.paths.size()));
    }
    return 0;
}
