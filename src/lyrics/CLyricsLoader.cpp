/*
 * Takes a song to its lyrics in a chain: find the file, read its bytes up to the limit, decode
 * them, parse the text. Finding no file gives None, while a failed read or parse gives Refused.
 * LoadFor only adds the search and leaves the rest to LoadFile.
 */
#include "lyrics/CLyricsLoader.h"

#include "lyrics/CLrcDecoder.h"
#include "lyrics/CLrcFinder.h"
#include "lyrics/CLrcParser.h"
#include "lyrics/LyricsFiles.h"

CLyricsLoader::Result CLyricsLoader::LoadFor(const QString& songPath, const QString& ownLyricsDir)
{
    const QString path = CLrcFinder(ownLyricsDir).Find(songPath);
    if (path.isEmpty())
        return {};
    return LoadFile(path);
}

CLyricsLoader::Result CLyricsLoader::LoadFile(const QString& lrcPath)
{
    Result result;
    // Set before the read, so a refused file is still named in the result.
    result.path = lrcPath;
    const std::optional<QByteArray> bytes = LyricsFiles::ReadAtMost(lrcPath, kMaxFileBytes);
    if (!bytes) {
        result.status = Status::Refused;
        return result;
    }
    std::optional<CLyrics> lyrics = CLrcParser::Parse(CLrcDecoder::Decode(*bytes));
    if (!lyrics) {
        result.status = Status::Refused;
        return result;
    }
    result.lyrics = std::move(*lyrics);
    // Tags such as a title alone leave no lines, which counts as None.
    result.status = result.lyrics.IsEmpty() ? Status::None : Status::Loaded;
    return result;
}
