/*
 * Picks one source of lyrics for a song and turns it into a CLyrics with a status. LoadFor asks
 * the finder for a lyrics file first and hands what it finds to LoadFile; only when there is none
 * does it fall back to LoadTags, and then not for a track of an album image. A file that is found
 * but refused ends the search, so the tags are not tried after it.
 */
#include "lyrics/CLyricsLoader.h"

#include "base/RegularFile.h"
#include "lyrics/CLrcDecoder.h"
#include "lyrics/CLrcFinder.h"
#include "lyrics/CLrcParser.h"
#include "playlist/CTrackEntry.h"
#include "playlist/CTrackTitles.h"
#include "tag/CTagLyrics.h"

#include <algorithm>

CLyricsLoader::Result CLyricsLoader::LoadFor(const QString& songPath, const QString& ownLyricsDir,
                                             const CTrackTitles* titles)
{
    const CLrcFinder finder(ownLyricsDir);
    QString path;
    const std::optional<CTrackEntry> track = CTrackEntry::FromEntry(songPath);
    if (track) {
        // A track's lyrics carry its title, as a single's would, or else the image's name.
        const std::optional<CTrackTexts> texts =
            titles ? titles->TextsOf(songPath) : CTrackTitles().TextsOf(songPath);
        // A slash in the title would make the path built below point into another folder, so such
        // a title is passed over and the image's name is used.
        if (texts && !texts->title.isEmpty() && !texts->title.contains(u'/')) {
            // The folder keeps its closing slash; with no slash in the path, lastIndexOf gives -1
            // and the folder is empty.
            const QString folder = track->image.first(track->image.lastIndexOf(u'/') + 1);
            path = finder.Find(folder + texts->title + QStringLiteral(".lrc"));
        }
        if (path.isEmpty())
            path = finder.Find(track->image);
    } else {
        path = finder.Find(songPath);
    }
    if (path.isEmpty()) // An album image's tags speak of the whole album, not of one track.
        return track ? Result{} : LoadTags(songPath);
    return LoadFile(path);
}

CLyricsLoader::Result CLyricsLoader::LoadTags(const QString& songPath)
{
    Result result;
    const CTagLyrics::Lyrics tags = CTagLyrics::Read(songPath);
    // Texts with time tags first, then the timed lines of a SYLT frame, then plain texts.
    std::optional<CLyrics> plain;
    for (const QString& text : tags.texts) {
        std::optional<CLyrics> lyrics = CLrcParser::Parse(text);
        if (!lyrics || lyrics->IsEmpty())
            continue;
        if (lyrics->bSynced) {
            result.lyrics = std::move(*lyrics);
            result.status = Status::Loaded;
            return result;
        }
        // Only the first plain text is kept, and the loop goes on because a later text may have
        // time tags.
        if (!plain)
            plain = std::move(lyrics);
    }
    if (!tags.synced.isEmpty()) {
        result.lyrics = Synced(tags.synced);
        result.status = Status::Loaded;
        return result;
    }
    if (plain) {
        result.lyrics = std::move(*plain);
        result.status = Status::Loaded;
    }
    return result;
}

CLyrics CLyricsLoader::Synced(const QList<CTagLyrics::Line>& lines)
{
    CLyrics lyrics;
    lyrics.bSynced = true;
    for (const CTagLyrics::Line& line : lines) {
        // A SYLT entry may carry the line break that ends the line before it.
        QString text = line.text;
        while (text.startsWith(u'\n') || text.startsWith(u'\r'))
            text.remove(0, 1);
        lyrics.arrLines.append({line.timeMs, text.trimmed(), {}, -1});
    }
    // CLyrics::LineAt needs time order. The sort is stable so that lines with the same time stay
    // in the order the tag gave them.
    std::stable_sort(lyrics.arrLines.begin(), lyrics.arrLines.end(),
                     [](const LyricLine& a, const LyricLine& b) { return a.timeMs < b.timeMs; });
    return lyrics;
}

CLyricsLoader::Result CLyricsLoader::LoadFile(const QString& lrcPath)
{
    Result result;
    // Set before anything can fail, so a refused result still names its file.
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
    // A file that was read and parsed but gave no lines is None, not Refused.
    result.status = result.lyrics.IsEmpty() ? Status::None : Status::Loaded;
    return result;
}
