#include "tag/CEmbeddedCueSheet.h"

#include "base/FileName.h"
#include "tag/CFlacCueBlock.h"

#include <apefile.h>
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

} // namespace

bool CEmbeddedCueSheet::MayHold(const QString& path)
{
    for (const char* ending : {".flac", ".ape", ".wv"}) {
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
    return {};
}
