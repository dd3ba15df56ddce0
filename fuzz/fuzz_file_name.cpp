// File names: any bytes the file system hands us come back byte for byte from the form the
// program holds, through a URI too, and what the user is shown is plain text.
#include "FuzzCheck.h"

#include "base/FileName.h"

namespace
{
bool HasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);

    // The property the whole program relies on: decode then encode gives the same bytes.
    const QString name = FileName::Decode(bytes);
    FUZZ_CHECK(FileName::Encode(name) == bytes);
    FUZZ_CHECK(name.size() <= bytes.size());

    const QByteArray absolute = "/" + bytes;
    FUZZ_CHECK(FileName::Encode(FileName::FromUrl(FileName::ToUrl(FileName::Decode(absolute)))) ==
               absolute);

    // UTF-8 is held as the text it spells, a leading byte-order mark included; other bytes
    // are shown decoded, never as lone surrogates, with every separator where it was.
    const bool utf8 = QUtf8StringView(bytes).isValidUtf8();
    if (utf8 && !bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(name == QString::fromUtf8(bytes));
    FUZZ_CHECK(HasLoneSurrogate(name) == !utf8);
    const QString shown = FileName::Display(name);
    FUZZ_CHECK(!HasLoneSurrogate(shown));
    FUZZ_CHECK(shown.count(QLatin1Char('/')) == bytes.count('/'));
    if (utf8)
        FUZZ_CHECK(shown == name);
    return 0;
}
