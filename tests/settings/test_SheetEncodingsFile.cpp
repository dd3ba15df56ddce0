// The section "sheets" of lanxiu.ini: the encodings chosen for cue sheets, by the sheets' paths
// as their bytes are, beside the other sections.
#include "base/FileName.h"
#include "settings/CSheetEncodingsFile.h"
#include "support/TempDirTest.h"

namespace
{
class SheetEncodingsFileTest : public TempDirTest
{
protected:
    QString Ini() const { return QDir(Dir()).filePath(QStringLiteral("lanxiu.ini")); }
};

TEST_F(SheetEncodingsFileTest, ReadsBackWhatItWroteAndKeepsTheOtherSections)
{
    Write(QStringLiteral("lanxiu.ini"),
          "[configuration]\nVolume=500\n[sheets]\nSheet9=Big5|/old.cue\n");
    const QHash<QString, TextEncoding> chosen{
        {QStringLiteral("/音乐/专辑.cue"), TextEncoding::Gb18030},
        // A name in GBK bytes on a disk that kept them, and a name with a "|" and a "=".
        {FileName::Decode("/m/\xD7\xA8\xBC\xAD.cue"), TextEncoding::ShiftJis},
        {QStringLiteral("/m/a|b=c.flac"), TextEncoding::Cp1252},
    };
    ASSERT_TRUE(CSheetEncodingsFile::Save(Ini(), chosen));
    EXPECT_EQ(CSheetEncodingsFile::Load(Ini()), chosen);
    const QByteArray written = Contents(Ini());
    EXPECT_TRUE(written.startsWith("[configuration]\nVolume=500\n")) << written.constData();
    EXPECT_TRUE(written.contains("[sheets]\nSheet1=Windows-1252|/m/a|b=c.flac\n"
                                 "Sheet2=Shift-JIS|/m/\xD7\xA8\xBC\xAD.cue\n"
                                 "Sheet3=GB18030|/音乐/专辑.cue\n"))
        << written.constData();
    EXPECT_FALSE(written.contains("old.cue"));
    // The same choices saved again write the same file.
    ASSERT_TRUE(CSheetEncodingsFile::Save(Ini(), chosen));
    EXPECT_EQ(Contents(Ini()), written);
    // Choosing nothing any more leaves the section empty, and the rest as it was.
    ASSERT_TRUE(CSheetEncodingsFile::Save(Ini(), {}));
    EXPECT_TRUE(CSheetEncodingsFile::Load(Ini()).isEmpty());
    EXPECT_TRUE(Contents(Ini()).startsWith("[configuration]\nVolume=500\n"));
}

TEST_F(SheetEncodingsFileTest, PathsAValueCannotHoldAreLeftOut)
{
    ASSERT_TRUE(
        CSheetEncodingsFile::Save(Ini(), {{QStringLiteral("/m/a\nb.cue"), TextEncoding::Big5},
                                          {QStringLiteral("/m/trailing .cue "), TextEncoding::Big5},
                                          {QStringLiteral("/m/ok.cue"), TextEncoding::Utf8}}));
    EXPECT_EQ(CSheetEncodingsFile::Load(Ini()),
              (QHash<QString, TextEncoding>{{QStringLiteral("/m/ok.cue"), TextEncoding::Utf8}}));
}

TEST_F(SheetEncodingsFileTest, ValuesThatNameNoEncodingOrNoPathAreIgnored)
{
    Write(QStringLiteral("lanxiu.ini"),
          "[sheets]\nSheet1=KOI8-R|/m/a.cue\nSheet2=Big5|\n"
          "Sheet3=/m/c.cue\nSheet4=|/m/d.cue\nSheet5=Big5|/m/e.cue\n");
    EXPECT_EQ(CSheetEncodingsFile::Load(Ini()),
              (QHash<QString, TextEncoding>{{QStringLiteral("/m/e.cue"), TextEncoding::Big5}}));
}
} // namespace
