#include "tag/Latin1Handlers.h"

#include "base/CGb18030Codec.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>

#include <mutex>

namespace
{

// The bytes as they are: U+0000..U+00FF stand for bytes 0..255.
TagLib::String AsBytes(const TagLib::ByteVector& data)
{
    return TagLib::String(data, TagLib::String::Latin1);
}

class CId3v2Bytes : public TagLib::ID3v2::Latin1StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override { return AsBytes(data); }
};

class CId3v1Bytes : public TagLib::ID3v1::StringHandler
{
public:
    // A field ends at its first zero byte; blanks around it are padding. No second byte of a
    // GBK, Big5 or Shift-JIS character is a blank, so trimming never cuts one.
    TagLib::String parse(const TagLib::ByteVector& data) const override
    {
        return AsBytes(data).stripWhiteSpace();
    }

    // Text read by parse (or typed in Latin-1) goes back as the same bytes; anything beyond
    // Latin-1 as GB18030, cut whole characters to the 30 bytes of a field.
    TagLib::ByteVector render(const TagLib::String& text) const override
    {
        if (text.isLatin1())
            return text.data(TagLib::String::Latin1);
        CGb18030Codec codec;
        const QByteArray bytes = codec.EncodeCut(TStringToQString(text), 30);
        return TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size()));
    }
};

} // namespace

void Latin1Handlers::Install()
{
    // TagLib keeps a pointer to each handler for the life of the process, so they live as long.
    static const CId3v2Bytes id3v2;
    static const CId3v1Bytes id3v1;
    static std::once_flag once;
    std::call_once(once, [] {
        TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
        TagLib::ID3v1::Tag::setStringHandler(&id3v1);
    });
}
