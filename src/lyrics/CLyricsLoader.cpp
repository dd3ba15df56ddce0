#include "lyrics/CLyricsLoader.h"

#include "base/RegularFile.h"
#include "lyrics/CLrcDecoder.h"
#include "lyrics/CLrcFinder.h"
#include "lyrics/CLrcParser.h"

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
    result.path = lrcPath;
    const RegularFile::Contents file = RegularFile::Read(lrcPath, kMaxFileBytes);
    if (file.status != RegularFile::Status::Read) {
        result.status = Status::Refused;
        return result;
    }
    std::optional<CLyrics> lyrics = CLrcParser::Parse(CLrcDecoder::Decode(file.bytes));
    if (!lyrics) {
        result.status = Status::Refused;
        return result;
    }
    result.lyrics = std::move(*lyrics);
    result.status = result.lyrics.IsEmpty() ? Status::None : Status::Loaded;
    return result;
}
