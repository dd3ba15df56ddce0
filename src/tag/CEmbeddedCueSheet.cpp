#include "tag/CEmbeddedCueSheet.h"

#include "base/FileName.h"
#include "tag/CFlacCueBlock.h"

#include <apefile.h>
#include <apefooter.h>
#include <apetag.h>
#include <flacfile.h>
#include <wavpackfile.h>
#include <xiphcomment.h>

namespace
{

QByteArray FromApe(TagLib::APE::Tag* tag)
{
    if (!tag)
        return {};
    // TagLib keys the items in upper case, whatever case the file has.
    const TagLib::APE::ItemListMap& items = tag->itemListMap();
    const auto it = items.find("CUESHEET");
    if (it == items.end() || it->second.values().isEmpty())
        return {};
    const TagLib::ByteVector bytes = it->second.values().front().data(TagLib::String::UTF8);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// A file of a kind TagLib has no type for (TAK), opened only for the APEv2 tag at its end.
class CTrailingTagFile : public TagLib::File
{
public:
    explicit CTrailingTagFile(TagLib::FileName name) : TagLib::File(name) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// The APEv2 tag's footer is the file's last 32 bytes, or the 32 before an ID3v1 record. TagLib
// reads the tag only where its size fits in the file.
QByteArray FromTrailingApe(const char* name)
{
    CTrailingTagFile file(name);
    if (!file.isOpen())
        return {};
    const long length = file.length();
    const long footer = long(TagLib::APE::Footer::size());
    for (const long end : {length, length - 128}) {
        if (end < footer)
            continue;
        file.seek(end - footer);
        if (!file.readBlock(TagLib::APE::Footer::size())
                 .startsWith(TagLib::APE::Tag::fileIdentifier()))
            continue;
        TagLib::APE::Tag tag(&file, end - footer);
        return FromApe(&tag);
    }
    return {};
}

} // namespace

bool CEmbeddedCueSheet::MayHold(const QString& path)
{
    for (const char* ending : {".flac", ".ape", ".wv", ".tak"}) {
        if (path.endsWith(QLatin1StringView(ending), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QByteArray CEmbeddedCueSheet::Read(const QString& path)
{
    const QByteArray name = FileName::Encode(path);
    // Only the tags are read, not the audio properties.
    if (path.endsWith(QLatin1StringView(".flac"), Qt::CaseInsensitive)) {
        // The comment, with its titles, first; the metadata block has only the times.
        TagLib::FLAC::File file(name.constData(), false);
        TagLib::Ogg::XiphComment* comment = file.isValid() ? file.xiphComment() : nullptr;
        const TagLib::Ogg::FieldListMap fields =
            comment ? comment->fieldListMap() : TagLib::Ogg::FieldListMap();
        const auto it = fields.find("CUESHEET");
        if (it == fields.end() || it->second.isEmpty())
            return CFlacCueBlock::ReadAsSheet(path);
        const TagLib::ByteVector bytes = it->second.front().data(TagLib::String::UTF8);
        return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    if (path.endsWith(QLatin1StringView(".ape"), Qt::CaseInsensitive)) {
        TagLib::APE::File file(name.constData(), false);
        return file.isValid() ? FromApe(file.APETag()) : QByteArray();
    }
    if (path.endsWith(QLatin1StringView(".wv"), Qt::CaseInsensitive)) {
        TagLib::WavPack::File file(name.constData(), false);
        return file.isValid() ? FromApe(file.APETag()) : QByteArray();
    }
    if (path.endsWith(QLatin1StringView(".tak"), Qt::CaseInsensitive))
        return FromTrailingApe(name.constData());
    return {};
}
