#include "tag/CTagLyrics.h"

#include "base/FileName.h"
#include "base/RegularFile.h"

#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tpropertymap.h>

namespace
{
using SyltFrame = TagLib::ID3v2::SynchronizedLyricsFrame;

QString ToQString(const TagLib::String& text)
{
    return QString::fromStdWString(text.toWString());
}

bool IsLyricsKey(const TagLib::String& key)
{
    // ID3v2 gives a USLT frame with a description as "LYRICS:<description>".
    return key == "LYRICS" || key == "UNSYNCEDLYRICS" || key.startsWith("LYRICS:");
}

// The samples in one MPEG frame of this stream, for SYLT times counted in frames.
int SamplesPerFrame(const TagLib::MPEG::Properties& properties)
{
    if (properties.layer() == 1)
        return 384;
    if (properties.layer() == 2 || properties.version() == TagLib::MPEG::Header::Version1)
        return 1152;
    return 576;
}

const SyltFrame* LyricsFrame(const TagLib::ID3v2::FrameList& frames)
{
    const SyltFrame* first = nullptr;
    for (const TagLib::ID3v2::Frame* frame : frames) {
        const auto* sylt = dynamic_cast<const SyltFrame*>(frame);
        if (sylt == nullptr)
            continue;
        if (sylt->type() == SyltFrame::Lyrics)
            return sylt;
        if (first == nullptr)
            first = sylt;
    }
    return first;
}

QList<CTagLyrics::Line> SyncedLines(TagLib::MPEG::File& file)
{
    QList<CTagLyrics::Line> lines;
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    if (tag == nullptr)
        return lines;
    const SyltFrame* frame = LyricsFrame(tag->frameListMap()["SYLT"]);
    if (frame == nullptr)
        return lines;
    // Frame counts become milliseconds at the stream's own rate; without one they mean nothing.
    qint64 samplesPerFrame = 0;
    qint64 sampleRate = 0;
    if (frame->timestampFormat() == SyltFrame::AbsoluteMpegFrames) {
        const TagLib::MPEG::Properties* properties = file.audioProperties();
        if (properties == nullptr || properties->sampleRate() <= 0)
            return lines;
        samplesPerFrame = SamplesPerFrame(*properties);
        sampleRate = properties->sampleRate();
    } else if (frame->timestampFormat() != SyltFrame::AbsoluteMilliseconds) {
        return lines;
    }
    for (const SyltFrame::SynchedText& entry : frame->synchedText()) {
        const qint64 time = entry.time;
        const qint64 ms = sampleRate > 0 ? time * samplesPerFrame * 1000 / sampleRate : time;
        lines.append({ms, ToQString(entry.text)});
    }
    return lines;
}
} // namespace

CTagLyrics::Lyrics CTagLyrics::Read(const QString& songPath)
{
    Lyrics lyrics;
    // TagLib opens with a plain open: a FIFO in a song's place would hang it.
    if (RegularFile::KindOf(songPath) != RegularFile::Kind::Regular)
        return lyrics;
    const QByteArray name = FileName::Encode(songPath);
    TagLib::FileRef ref(name.constData(), true, TagLib::AudioProperties::Fast);
    if (ref.isNull())
        return lyrics;
    const TagLib::PropertyMap properties = ref.file()->properties();
    for (const auto& [key, values] : properties) {
        if (!IsLyricsKey(key))
            continue;
        for (const TagLib::String& value : values)
            if (!value.isEmpty())
                lyrics.texts.append(ToQString(value));
    }
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(ref.file()))
        lyrics.synced = SyncedLines(*mpeg);
    return lyrics;
}
