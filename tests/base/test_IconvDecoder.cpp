// Bytes of one encoding to text through iconv: characters beyond the basic plane come out as
// surrogate pairs, and a byte that starts no character is one U+FFFD, the rest decoding on.
#include "base/CIconvDecoder.h"

#include <gtest/gtest.h>

namespace
{

struct DecodeCase
{
    const char* name;
    const char* encoding;
    QByteArray bytes;
    QString text;
    bool allValid;

    friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }
};

class IconvDecoder : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(IconvDecoder, DecodesEveryByte)
{
    const DecodeCase& c = GetParam();
    CIconvDecoder decoder(c.encoding);
    bool allValid = !c.allValid;
    EXPECT_EQ(decoder.Decode(c.bytes, &allValid), c.text);
    EXPECT_EQ(allValid, c.allValid);
    // A second text through the same decoder starts afresh.
    EXPECT_EQ(decoder.Decode(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IconvDecoder,
    ::testing::Values(
        DecodeCase{"Gbk", "GB18030", "\xD6\xDC\xBD\xDC\xC2\xD7 - x", QStringLiteral("周杰伦 - x"),
                   true},
        DecodeCase{"Gb18030FourBytesBeyondTheBasicPlane", "GB18030", "a\x95\x32\x82\x36z",
                   QStringLiteral("a\U00020000z"), true},
        DecodeCase{"Utf16Pair", "UTF-16LE", QByteArray("\x3D\xD8\x00\xDE", 4),
                   QStringLiteral("\U0001F600"), true},
        DecodeCase{"Cp932Backslash", "CP932", "C:\\\x83\x4A", QStringLiteral("C:\\カ"), true},
        DecodeCase{"StrayByteThenText", "GB18030", "\x80\xD6\xDC", QStringLiteral("\uFFFD周"),
                   false},
        DecodeCase{"CutAtTheEnd", "GB18030", "\xD6\xDC\xBD", QStringLiteral("周\uFFFD"), false},
        DecodeCase{"Empty", "GB18030", {}, {}, true},
        DecodeCase{"UnknownEncoding", "NO-SUCH-ENCODING", "ab", QStringLiteral("\uFFFD\uFFFD"),
                   false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
