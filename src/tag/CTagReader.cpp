/*
 * Opens a song with TagLib and merges its tags into one CTagInfo. Read tries the file classes in
 * turn; the one that matches hands its tags over in order of preference, and FillMissing takes
 * from each only what is still empty. TagLib's generic tag then fills the remaining gaps, and the
 * length comes from the audio properties. ID3 text without a Unicode encoding goes back to bytes
 * through HeldBytes and is decoded with one guessed encoding per tag, which relies on
 * Latin1Handlers being installed before the file is opened.
 */
#include "tag/CTagReader.h"

#include "base/CBoundedCall.h"
#include "base/FileName.h"
#include "tag/CTextGuess.h"
#include "tag/Latin1Handlers.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/commentsframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/trueaudiofile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <QList>

namespace
{

QString ToQString(const TagLib::String& text)
{
    // Trimming makes a field of nothing but spaces empty, so that a later tag can still fill it.
    return TStringToQString(text).trimmed();
}

// The bytes that the Latin-1 handlers kept, one character each.
QByteArray HeldBytes(const TagLib::String& text)
{
    // False asks for one byte per character instead of UTF-8, which is right only for text still
    // held as Latin-1.
    const std::string bytes = text.to8Bit(false);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A tag that stores Unicode (Vorbis comments, APEv2, MP4, ASF, RIFF INFO): as it says.
CTagInfo FromUnicode(const TagLib::Tag& tag)
{
    return {ToQString(tag.title()), ToQString(tag.artist()), ToQString(tag.album()),
            static_cast<int>(tag.track()), 0};
}

// Frames of other classes count as not Latin-1: they stay out of the pool and are taken as TagLib
// gives them.
bool IsLatin1(const TagLib::ID3v2::Frame* frame)
{
    if (const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame))
        return text->textEncoding() == TagLib::String::Latin1;
    if (const auto* comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame))
        return comment->textEncoding() == TagLib::String::Latin1;
    return false;
}

CTagInfo FromId3v2(const TagLib::ID3v2::Tag& tag)
{
    // Comments and all other Latin-1 text frames join the pool, as a short title alone is little
    // evidence for a guess.
    QList<QByteArray> pool;
    for (const TagLib::ID3v2::Frame* frame : tag.frameList()) {
        if (IsLatin1(frame))
            pool.append(HeldBytes(frame->toString()));
    }
    // With an empty pool the fallback is never used, because text() decodes with it only for
    // Latin-1 frames, and each of those would be in the pool.
    const TextEncoding legacy =
        pool.isEmpty() ? TextEncoding::Cp1252 : CTextGuess::GuessLegacy(pool);
    const TagLib::ID3v2::FrameListMap& frames = tag.frameListMap();
    auto text = [&](const char* id) {
        const auto it = frames.find(id);
        if (it == frames.end() || it->second.isEmpty())
            return QString();
        // Where an id occurs more than once, its first frame counts.
        const TagLib::ID3v2::Frame* frame = it->second.front();
        if (IsLatin1(frame))
            return CTextGuess::Decode(HeldBytes(frame->toString()), legacy).trimmed();
        return ToQString(frame->toString());
    };
    CTagInfo info{text("TIT2"), text("TPE1"), text("TALB"), static_cast<int>(tag.track()), 0};
    // Many rips name only the album's artist.
    if (info.artist.isEmpty())
        info.artist = text("TPE2");
    return info;
}

CTagInfo FromId3v1(const TagLib::ID3v1::Tag& tag)
{
    // ID3v1 declares no encoding, so all its texts are guessed. The comment serves only as
    // evidence; the order matters, since title, artist and album are taken from the pool by index
    // below.
    const TagLib::String fields[] = {tag.title(), tag.artist(), tag.album(), tag.comment()};
    QList<QByteArray> pool;
    for (const TagLib::String& field : fields)
        pool.append(HeldBytes(field));
    const TextEncoding legacy = CTextGuess::GuessLegacy(pool);
    return {CTextGuess::Decode(pool.at(0), legacy), CTextGuess::Decode(pool.at(1), legacy),
            CTextGuess::Decode(pool.at(2), legacy), static_cast<int>(tag.track())};
}

// Each field of into that is still empty, from the next tag.
void FillMissing(CTagInfo& into, const CTagInfo& from)
{
    // Filled field by field, so one result can mix tags: the title from ID3v2, say, and the album
    // from APEv2.
    for (auto [to, source] : {std::pair{&into.title, &from.title},
                              {&into.artist, &from.artist},
                              {&into.album, &from.album}}) {
        if (to->isEmpty())
            *to = *source;
    }
    if (into.track <= 0)
        into.track = from.track;
}

// The tags of a file in TagLib's order of preference for the file's kind.
template <class File> bool FillFrom(TagLib::File* base, CTagInfo& info)
{
    // The result tells whether the class matched, not whether tags were found; a matching file
    // without tags still gives true and ends the chain in Read.
    auto* file = dynamic_cast<File*>(base);
    if (!file)
        return false;
    // Each block is compiled only for classes that have the accessor, so the order of the blocks
    // is the order of preference: Vorbis comment, ID3v2, APEv2, ID3v1.
    if constexpr (requires { file->xiphComment(); }) {
        if (file->hasXiphComment())
            FillMissing(info, FromUnicode(*file->xiphComment()));
    }
    if constexpr (requires { file->ID3v2Tag(); }) {
        if (file->hasID3v2Tag())
            FillMissing(info, FromId3v2(*file->ID3v2Tag()));
    } else if constexpr (std::is_same_v<File, TagLib::RIFF::AIFF::File>) {
        // AIFF has no ID3v2Tag(); its tag() is the ID3v2 tag itself.
        if (file->hasID3v2Tag())
            FillMissing(info, FromId3v2(*file->tag()));
    }
    if constexpr (requires { file->APETag(); }) {
        if (file->hasAPETag())
            FillMissing(info, FromUnicode(*file->APETag()));
    }
    if constexpr (requires { file->ID3v1Tag(); }) {
        if (file->hasID3v1Tag())
            FillMissing(info, FromId3v1(*file->ID3v1Tag()));
    }
    return true;
}

} // namespace

CTagInfo CTagReader::Read(const QString& path)
{
    // Must come before the FileRef, which parses the tags as it opens the file.
    Latin1Handlers::Install();
    const QByteArray name = FileName::Encode(path);
    // No file name holds a zero byte (a track of an album image is written so); the C string
    // would name another file.
    if (name.contains('\0'))
        return {};
    TagLib::FileRef ref(name.constData(), true, TagLib::AudioProperties::Fast);
    CTagInfo info;
    if (ref.isNull())
        return info;
    // Owned by ref, so it is valid only as long as ref lives.
    TagLib::File* file = ref.file();
    // The first class that matches stops the chain; for a kind not listed all the casts fail and
    // info stays empty.
    FillFrom<TagLib::MPEG::File>(file, info) || FillFrom<TagLib::FLAC::File>(file, info) ||
        FillFrom<TagLib::RIFF::WAV::File>(file, info) ||
        FillFrom<TagLib::RIFF::AIFF::File>(file, info) ||
        FillFrom<TagLib::TrueAudio::File>(file, info) || FillFrom<TagLib::APE::File>(file, info) ||
        FillFrom<TagLib::WavPack::File>(file, info) || FillFrom<TagLib::MPC::File>(file, info);
    // Every other kind, and what the ID3 and APE tags above left out (RIFF INFO, Ogg, MP4, ASF).
    if (const TagLib::Tag* tag = ref.tag())
        FillMissing(info, FromUnicode(*tag));
    if (const TagLib::AudioProperties* audio = ref.audioProperties())
        info.lengthMs = audio->lengthInMilliseconds();
    return info;
}

CTagInfo CTagReader::ReadWithin(const QString& path, std::chrono::milliseconds bound)
{
    // The path is captured by value because the worker may still be reading after this call has
    // returned.
    return CBoundedCall::Run<CTagInfo>([path] { return Read(path); }, bound).value_or(CTagInfo());
}
