/*
 * Saves bytes to a file and clears up what interrupted saves left behind, in a temporary folder on
 * the real file system. A leftover is recognised by its name, the target's name plus a dot and six
 * ASCII letters, and is deleted only if it is also a regular file. The tests compare the whole
 * folder listing, so a file too many shows as well as one too few.
 */
#include "base/CSafeSave.h"

#include "support/TempDirTest.h"

#include <QDir>
#include <QFileInfo>

namespace
{
class SafeSaveTest : public TempDirTest
{
protected:
    // Hidden and System bring in dot files and broken links, which a plain listing leaves out. The
    // sort by name lets callers compare with a fixed list.
    QStringList Names() const
    {
        return QDir(Dir()).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }
};

TEST(SafeSaveNameTest, TakesExactlyTheNamesOfOurOwnTemporaryFiles)
{
    struct Case
    {
        const char* name;
        bool leftover;
    };
    const Case cases[] = {
        {"Default.xpl.AbCdEf", true},     {"Default.xpl.zzzzzz", true},
        {"Default.xpl.QWERTY", true},     {"Default.xpl", false},
        {"Default.xpl.bak", false},       {"Default.xpl.AbCdE", false}, // five letters
        {"Default.xpl.AbCdEfG", false},                                 // seven
        {"Default.xpl.Ab3dEf", false},                                  // a digit
        {"Default.xpl.Ab-dEf", false},    {"Default.xpl.AbCdé1", false},
        {"Default.xplxAbCdEf", false}, // no dot
        {"default.xpl.AbCdEf", false}, // another file's name
        {"My Default.xpl.AbCdEf", false}, {"Default.xpl.AbCdEf.xpl", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSafeSave::IsLeftoverOf(QString::fromUtf8(c.name), QStringLiteral("Default.xpl")),
                  c.leftover)
            << c.name;
}

// Each survivor breaks one condition: a base name not asked for, a digit in the suffix, or a
// matching name on a link or a folder.
TEST_F(SafeSaveTest, RemovesOnlyRegularFilesOfOurNames)
{
    Write(QStringLiteral("Default.xpl"), "the list");
    Write(QStringLiteral("Default.xpl.AbCdEf"), "left over");
    Write(QStringLiteral("lanxiu.ini.QwErTy"), "left over");
    Write(QStringLiteral("other.ini.QwErTy"), "someone else's");
    Write(QStringLiteral("lanxiu.ini.Qw3rTy"), "not our pattern");
    const QString outside = Write(QStringLiteral("outside"), "a link's target");
    ASSERT_TRUE(QFile::link(outside, QDir(Dir()).filePath(QStringLiteral("lanxiu.ini.LinkIt"))));
    ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("Default.xpl.FolDer")));

    CSafeSave::RemoveLeftovers(Dir(),
                               {QStringLiteral("lanxiu.ini"), QStringLiteral("Default.xpl")});

    // Of the eight entries just two are gone, Default.xpl.AbCdEf and lanxiu.ini.QwErTy.
    EXPECT_EQ(Names(),
              (QStringList{QStringLiteral("Default.xpl"), QStringLiteral("Default.xpl.FolDer"),
                           QStringLiteral("lanxiu.ini.LinkIt"), QStringLiteral("lanxiu.ini.Qw3rTy"),
                           QStringLiteral("other.ini.QwErTy"), QStringLiteral("outside")}));
    // Following the link instead of judging the link itself would have harmed this file.
    EXPECT_EQ(Contents(outside), QByteArray("a link's target"));
    EXPECT_EQ(Contents(QDir(Dir()).filePath(QStringLiteral("Default.xpl"))),
              QByteArray("the list"));
}

TEST_F(SafeSaveTest, WriteReplacesTheFileWholeAndLeavesNothingBeside)
{
    const QString target = Write(QStringLiteral("lanxiu.ini"), "old");
    const QByteArray bytes(40000, 'n');
    EXPECT_EQ(CSafeSave::Write(target, bytes).status, CSafeSave::Status::Saved);
    EXPECT_EQ(Contents(target), bytes);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("lanxiu.ini")});
}

TEST_F(SafeSaveTest, AFolderThatTakesNoFileIsRefused)
{
    // A regular file stands where the path needs a folder, so no file can be created below it,
    // whatever rights the user running the test has.
    const QString blocker = Write(QStringLiteral("not-a-folder"), "x");
    EXPECT_EQ(CSafeSave::Write(blocker + QStringLiteral("/lanxiu.ini"), "new").status,
              CSafeSave::Status::Refused);
    EXPECT_EQ(Contents(blocker), QByteArray("x"));
}
} // namespace
