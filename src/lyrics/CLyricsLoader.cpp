#include "lyrics/CLyricsLoader.h"

#include "base/RegularFile.h"
#include "lyrics/CLrcDecoder.h"
#include "lyrics/CLrcFinder.h"
#include "lyrics/CLrcParser.h"
#include "playlist/CTrackEntry.h"
#include "playlist/CTrackTitles.h"

CLyricsLoader::Result CLyricsLoader::LoadFor(const QString& songPath, const QString& ownLyricsDir)
{
    const CLrcFinder finder(ownLyricsDir);
    QString path;
    if (const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(songPath)) {
        // A track's lyrics carry its title, as a single's would, or else the image's name.
        const std::optional<CTrackTexts> texts = CTrackTitles().TextsOf(songPath);
        if (texts && !texts->title.isEmpty() && !texts->title.contains(u'/')) {
            const QString folder = track->image.first(track->image.lastIndexOf(u'/') + 1);
            path = finder.Find(folder + texts->title + QStringLiteral(".lrc"));
        }
        if (path.isEmpty())
            path = finder.Find(track->image);
    } else {
        path = finder.Find(songPath);
    }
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
