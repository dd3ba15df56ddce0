#include "tag/CTagLyrics.h"

#include "base/FileName.h"
#include "base/RegularFile.h"
#include "tag/CTextGuess.h"

#include <taglib/apetag.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/unsynchronizedlyricsframe.h>

namespace
{
using SyltFrame = TagLib::ID3v2::SynchronizedLyricsFrame;
using UsltFrame = TagLib::ID3v2::UnsynchronizedLyricsFrame;

QString ToQString(const TagLib::String& text)
{
    return QString::fromStdWString(text.toWString());
}

bool IsLyricsKey(const TagLib::String& key)
{
    // ID3v2 gives a USLT frame with a description as "LYRICS:<description>".
    return key == "LYRICS" || key == "UNSYNCEDLYRICS" || key.startsWith("LYRICS:");
}

void AppendTexts(const TagLib::PropertyMap& properties, bool withoutUslt, QStringList& texts)
{
    for (const auto& [key, values] : properties) {
        if (!IsLyricsKey(key) || (withoutUslt && key.startsWith("LYRICS")))
            continue;
        for (const TagLib::String& value : values)
            if (!value.isEmpty())
                texts.append(ToQString(value));
    }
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

// The USLT frames' texts. Those declared Latin-1 were mostly written in the encoding of the
// tagger's Windows (GBK, Big5, Shift-JIS): TagLib hands each of their bytes over as the
// character of that code, so the bytes are had back and their encoding guessed as a document's.
QStringList UnsyncedTexts(TagLib::MPEG::File& file)
{
    QStringList texts;
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    if (tag == nullptr)
        return texts;
    for (const TagLib::ID3v2::Frame* frame : tag->frameListMap()["USLT"]) {
        const auto* uslt = dynamic_cast<const UsltFrame*>(frame);
        if (uslt == nullptr || uslt->text().isEmpty())
            continue;
        if (uslt->textEncoding() != TagLib::String::Latin1) {
            texts.append(ToQString(uslt->text()));
            continue;
        }
        const TagLib::ByteVector bytes = uslt->text().data(TagLib::String::Latin1);
        texts.append(CTextGuess::DecodeDocument(QByteArrayView(bytes.data(), bytes.size())).text);
    }
    return texts;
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
    // Lines declared Latin-1 are bytes of one encoding, guessed from all of them.
    const bool legacy = frame->textEncoding() == TagLib::String::Latin1;
    QList<QByteArray> bytes;
    if (legacy)
        for (const SyltFrame::SynchedText& entry : frame->synchedText()) {
            const TagLib::ByteVector data = entry.text.data(TagLib::String::Latin1);
            bytes.append(QByteArray(data.data(), data.size()));
        }
    const TextEncoding encoding = CTextGuess::GuessLegacy(bytes);
    qsizetype index = 0;
    for (const SyltFrame::SynchedText& entry : frame->synchedText()) {
        const qint64 time = entry.time;
        const qint64 ms = sampleRate > 0 ? time * samplesPerFrame * 1000 / sampleRate : time;
        lines.append(
            {ms, legacy ? CTextGuess::Decode(bytes.at(index), encoding) : ToQString(entry.text)});
        ++index;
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
    auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(ref.file());
    if (mpeg == nullptr) {
        AppendTexts(ref.file()->properties(), false, lyrics.texts);
        return lyrics;
    }
    lyrics.texts = UnsyncedTexts(*mpeg);
    lyrics.synced = SyncedLines(*mpeg);
    // Its USLT frames are read above with their declared encoding; a TXXX frame or an APE tag
    // may hold lyrics too.
    if (mpeg->hasID3v2Tag())
        AppendTexts(mpeg->ID3v2Tag()->properties(), true, lyrics.texts);
    if (mpeg->hasAPETag())
        AppendTexts(mpeg->APETag()->properties(), false, lyrics.texts);
    return lyrics;
}
