// The APEv2 tag at the end of a file TagLib has no type for (TAK), read for its Cuesheet item:
// where the tag sits, and tags whose sizes lie, on hand-made files.
#include "tag/CEmbeddedCueSheet.h"

#include "support/TempDirTest.h"

#include <QtEndian>

namespace
{

const QByteArray kSheet = "FILE \"x.wav\" WAVE\nTRACK 01 AUDIO\nTITLE \"\xE7\x94\xB2\"\n"
                          "INDEX 01 00:00:00\n";

QByteArray Le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A text item of an APEv2 tag.
QByteArray Item(const QByteArray& key, const QByteArray& value)
{
    return Le32(quint32(value.size())) + Le32(0) + key + '\0' + value;
}

// The footer of an APEv2 tag without a header: its size counts the items and itself.
QByteArray Footer(quint32 tagSize, quint32 items)
{
    return "APETAGEX" + Le32(2000) + Le32(tagSize) + Le32(items) + Le32(0) + QByteArray(8, '\0');
}

QByteArray Tag(const QList<QByteArray>& items)
{
    QByteArray body;
    for (const QByteArray& item : items)
        body += item;
    return body + Footer(quint32(body.size() + 32), quint32(items.size()));
}

// A TAK stream's start, as far as any reader of the tag cares.
const QByteArray kTakAudio = "tBaK" + QByteArray(4000, '\x5A');
const QByteArray kId3v1 = "TAG" + QByteArray(125, ' ');

struct TrailingCase
{
    const char* name;
    QByteArray bytes;
    QByteArray sheet;

    friend void PrintTo(const TrailingCase& c, std::ostream* out) { *out << c.name; }
};

class TrailingApeTag : public TempDirTest, public ::testing::WithParamInterface<TrailingCase>
{
};

TEST_P(TrailingApeTag, TheCuesheetItemIsReadWhereTheTagIsWhole)
{
    const QString path = Write(QStringLiteral("专辑.TAK"), GetParam().bytes);
    EXPECT_TRUE(CEmbeddedCueSheet::MayHold(path));
    EXPECT_EQ(CEmbeddedCueSheet::Read(path), GetParam().sheet);
}

const QByteArray kTagged =
    Tag({Item("Artist", "\xE5\x91\xA8\xE6\x9D\xB0\xE4\xBC\xA6"), Item("Cuesheet", kSheet)});

INSTANTIATE_TEST_SUITE_P(
    Files, TrailingApeTag,
    ::testing::Values(
        TrailingCase{"AtTheEnd", kTakAudio + kTagged, kSheet},
        TrailingCase{"BeforeAnId3v1Record", kTakAudio + kTagged + kId3v1, kSheet},
        // TagLib keys items in upper case, whatever case the file has.
        TrailingCase{"KeyInAnyCase", kTakAudio + Tag({Item("CUESHEET", kSheet)}), kSheet},
        TrailingCase{"NoTag", kTakAudio, {}},
        TrailingCase{"NoCuesheetItem", kTakAudio + Tag({Item("Title", "x")}), {}},
        TrailingCase{"OnlyAFooter", Footer(32, 0), {}},
        TrailingCase{
            "SizeBeyondTheFile", kTakAudio + Item("Cuesheet", kSheet) + Footer(1u << 30, 1), {}},
        TrailingCase{"SizeBeyondTheFileStart",
                     QByteArray("tBaK") + Item("Cuesheet", kSheet) + Footer(4000, 1),
                     {}},
        TrailingCase{"MoreItemsThanItHolds",
                     kTakAudio + Item("Cuesheet", kSheet) +
                         Footer(quint32(Item("Cuesheet", kSheet).size() + 32), 100000),
                     kSheet},
        TrailingCase{"ValueLongerThanTheTag",
                     kTakAudio + Le32(1u << 30) + Le32(0) + "Cuesheet" + '\0' + "FILE" +
                         Footer(quint32(8 + 9 + 4 + 32), 1),
                     {}},
        TrailingCase{"Empty", {}, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
