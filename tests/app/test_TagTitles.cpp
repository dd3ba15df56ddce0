// The list's 歌曲名称 from the tags when 配置... says so: read after start-up, kept beside the
// playlist for the next start, and found by the filter.
#include "PlayerFixture.h"

#include "playlist/CPlaylistFile.h"
#include "playlist/CPlaylistModel.h"
#include "support/SonviraDlgTestSeam.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QFile>
#include <QLineEdit>

namespace
{

class TagTitlesWindowTest : public PlayerFixture
{
protected:
    // The playlist is saved here, before a test calls Start, so the window finds both songs when
    // it reads its files. The tagged song becomes row 0 and the untagged one row 1, which the
    // tests rely on.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        tagged = ProgramFile(QStringLiteral("01.mp3"));
        untagged = ProgramFile(QStringLiteral("晴天.mp3"));
        ASSERT_TRUE(QFile::copy(TestMedia::Tagged(QStringLiteral("gbk_v23"), QStringLiteral("mp3")),
                                tagged));
        ASSERT_TRUE(QFile::copy(TestMedia::Tone(QStringLiteral("mp3"), 1.0), untagged));
        ASSERT_TRUE(CPlaylistFile::Save(ProgramFile(QStringLiteral("Default.xpl")),
                                        CPathList{tagged, untagged}));
    }

    // Replaces the whole settings file. Call it before Start or after dlg.reset(), since a running
    // window writes its own settings over it on exit.
    void WriteSettings(const QByteArray& text)
    {
        QFile file(ProgramFile(QStringLiteral("lanxiu.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Asks the model for the display text, so the result is what the list shows, be it a file name
    // or a title.
    static QString Name(CSonviraDlg& window, int row)
    {
        CPlaylistModel* model = Seam(window).m_listModel;
        return model->data(model->index(row, CPlaylistModel::ColumnName)).toString();
    }

    QString tagged;
    QString untagged;
};

} // namespace

TEST_F(TagTitlesWindowTest, TheListShowsFileNamesUnlessTheOptionIsOn)
{
    CSonviraDlg& window = Start();
    ASSERT_EQ(Seam(window).m_listModel->rowCount(), 2);
    EXPECT_EQ(Name(window, 0), QStringLiteral("01.mp3"));
    EXPECT_FALSE(QFile::exists(ProgramFile(QStringLiteral("Default.tags"))));

    // The exit writes the settings; the option is ticked after it.
    dlg.reset();
    WriteSettings("[configuration]\nTagTitles=1\n");
    CSonviraDlg& again = Start();
    // Titles are read after start-up, so row 0 is polled until its title arrives. Row 1 has no
    // title to show and keeps its file name.
    TRY_EQ(Name(again, 0), QStringLiteral("刘德华 - 爱你一万年"));
    EXPECT_EQ(Name(again, 1), QStringLiteral("晴天.mp3"));
}

TEST_F(TagTitlesWindowTest, TheFilterFindsSongsByTheirShownTitleAndFileName)
{
    WriteSettings("[configuration]\nTagTitles=1\n");
    CSonviraDlg& window = Start();
    TRY_EQ(Name(window, 0), QStringLiteral("刘德华 - 爱你一万年"));
    // This artist appears in the title alone, as the file is named 01.mp3. The next filter text is
    // found in a file name instead.
    Seam(window).m_filterEdit->setText(QStringLiteral("刘德华"));
    ASSERT_EQ(Seam(window).m_listModel->rowCount(), 1);
    EXPECT_EQ(Seam(window).m_listModel->PathAt(0), tagged);
    Seam(window).m_filterEdit->setText(QStringLiteral("晴天"));
    ASSERT_EQ(Seam(window).m_listModel->rowCount(), 1);
    EXPECT_EQ(Seam(window).m_listModel->PathAt(0), untagged);
}

TEST_F(TagTitlesWindowTest, TheExitKeepsTheTitlesForTheNextStart)
{
    WriteSettings("[configuration]\nTagTitles=1\n");
    // The title must have arrived before the exit, or there would be nothing to keep.
    TRY_EQ(Name(Start(), 0), QStringLiteral("刘德华 - 爱你一万年"));
    dlg.reset();
    ASSERT_TRUE(QFile::exists(ProgramFile(QStringLiteral("Default.tags"))));
    // The same size and time with other bytes: only the cache can still give the old title.
    ASSERT_TRUE(TestMedia::Retitle(tagged, QStringLiteral("一"), QStringLiteral("二"), true));
    CSonviraDlg& again = Start();
    TRY_EQ(Name(again, 0), QStringLiteral("刘德华 - 爱你一万年"));
}
