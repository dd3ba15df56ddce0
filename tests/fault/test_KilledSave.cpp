// The start after a player was killed during its exit save. Run through killed_save.sh, which
// leaves in SONVIRA_FAULT_DIR the temporary files of a killed save of Default.xpl and
// lanxiu.ini, named as Qt names them.
#include "app/PlayerFixture.h"

#include <QDir>
#include <QFile>

namespace
{
class KilledSaveTest : public PlayerFixture
{
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        programDirOverride = qEnvironmentVariable("SONVIRA_FAULT_DIR");
        if (programDirOverride.isEmpty())
            GTEST_SKIP() << "needs the files of a killed save: run it through killed_save.sh";
    }

    QStringList Entries() const
    {
        return QDir(programDirOverride)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDir::Name);
    }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(QDir(programDirOverride).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

TEST_F(KilledSaveTest, TheNextStartRemovesWhatTheKilledSaveLeftAndNothingElse)
{
    // What the killed save left: one file beside each of ours, named after it.
    const QStringList left = Entries();
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("Default.xpl.")));
    EXPECT_TRUE(left[1].startsWith(QStringLiteral("lanxiu.ini.")));
    for (const QString& name : left)
        EXPECT_EQ(QFileInfo(QDir(programDirOverride).filePath(name)).size(), 1024 * 1024);

    // Names like them that are not of ours.
    const QStringList others{
        QStringLiteral("Default.xpl.Ab3dEf"), QStringLiteral("Default.xpl.AbCdEfG"),
        QStringLiteral("Default.xpl.bak"),    QStringLiteral("lanxiu.ini.old"),
        QStringLiteral("Lanxiu.ini.AbCdEf"),  QStringLiteral("notes.txt"),
    };
    for (const QString& name : others)
        Write(name, "kept");
    ASSERT_TRUE(QDir(programDirOverride).mkdir(QStringLiteral("Default.xpl.FolDer")));

    Start();
    for (const QString& name : left)
        EXPECT_FALSE(QFile::exists(QDir(programDirOverride).filePath(name))) << name.toStdString();
    dlg.reset();

    QStringList expected = others;
    expected << QStringLiteral("Default.xpl") << QStringLiteral("Default.xpl.FolDer")
             << QStringLiteral("lanxiu.ini");
    expected.sort();
    EXPECT_EQ(Entries(), expected);
    EXPECT_TRUE(prompts.messages.empty());
}
} // namespace
