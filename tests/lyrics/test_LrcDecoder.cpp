// Which encoding a lyrics file is read in, and what text comes out.
#include "base/CGb18030Codec.h"
#include "lyrics/CLrcDecoder.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace
{
using Encoding = CLrcDecoder::Encoding;

const QString kText = QStringLiteral("[ti:青花瓷]\n[00:01.00]天青色等烟雨 Blue & white\n");

QByteArray Utf16(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

QByteArray Gb18030(const QString& text)
{
    CGb18030Codec codec;
    return codec.Encode(text);
}

struct DecodeCase
{
    const char* name;
    QByteArray bytes;
    Encoding encoding;
    QString text;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LrcDecoderTable : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(LrcDecoderTable, DetectsAndDecodes)
{
    const DecodeCase& c = GetParam();
    EXPECT_EQ(CLrcDecoder::Detect(c.bytes), c.encoding);
    EXPECT_EQ(CLrcDecoder::Decode(c.bytes), c.text);
}

std::vector<DecodeCase> Cases()
{
    return {
        {"UTF-8", kText.toUtf8(), Encoding::Utf8, kText},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + kText.toUtf8(), Encoding::Utf8Bom, kText},
        {"UTF-16 LE with a mark", Utf16(QStringConverter::Utf16LE, kText), Encoding::Utf16Le,
         kText},
        {"UTF-16 BE with a mark", Utf16(QStringConverter::Utf16BE, kText), Encoding::Utf16Be,
         kText},
        {"GB18030", Gb18030(kText), Encoding::Gb18030, kText},
        // Characters beyond GBK, in GB18030's four-byte form.
        {"GB18030 four-byte characters", Gb18030(QStringLiteral("[00:01.00]€😀")), Encoding::Gb18030,
         QStringLiteral("[00:01.00]€😀")},
        {"plain ASCII is UTF-8", QByteArray("[00:01.00]la la"), Encoding::Utf8,
         QStringLiteral("[00:01.00]la la")},
        // One GBK line in an otherwise UTF-8 file makes the whole file GBK.
        {"mostly UTF-8 with one GBK line",
         QByteArray("[00:01.00]ok\n") + Gb18030(QStringLiteral("[00:02.00]烟雨")),
         Encoding::Gb18030, QStringLiteral("[00:01.00]ok\n[00:02.00]烟雨")},
        {"UTF-8 cut inside a character", QByteArray("[00:01.00]\xE5"), Encoding::Gb18030,
         QStringLiteral("[00:01.00]\uFFFD")},
        {"empty", QByteArray(), Encoding::Utf8, QString()},
        {"a mark alone", QByteArray("\xEF\xBB\xBF"), Encoding::Utf8Bom, QString()},
        {"UTF-16 LE with an odd last byte",
         QByteArray("\xFF\xFE"
                    "a\0b",
                    5),
         Encoding::Utf16Le, QStringLiteral("a\uFFFD")},
    };
}

INSTANTIATE_TEST_SUITE_P(Encodings, LrcDecoderTable, ::testing::ValuesIn(Cases()));
} // namespace
