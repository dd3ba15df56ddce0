// The list's tag titles: read on their own thread, shown by the model once in, kept in a cache
// file that a restart shows at once and checks against each file's size and time.
#include "playlist/CPlaylistModel.h"
#include "playlist/CTagTitles.h"

#include "support/TempDirTest.h"
#include "support/TestMedia.h"
#include "support/TryWait.h"

#include <QSignalSpy>

namespace
{

const QString kGbkTitle = QStringLiteral("刘德华 - 爱你一万年");

class TagTitlesTest : public TempDirTest
{
protected:
    // A copy of a tagged (or, with an empty case, an untagged) song under name.
    QString Song(const QString& name, const QString& tagCase = QStringLiteral("gbk_v23"))
    {
        const QString source = tagCase.isEmpty()
                                   ? TestMedia::Tone(QStringLiteral("mp3"), 1.0)
                                   : TestMedia::Tagged(tagCase, QStringLiteral("mp3"));
        const QString path = Dir() + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(source, path));
        return path;
    }

    QString CacheFile() const { return Dir() + QStringLiteral("/Default.tags"); }

    static QString Name(const CPlaylistModel& model, int row, int role = Qt::DisplayRole)
    {
        return model.data(model.index(row, CPlaylistModel::ColumnName), role).toString();
    }
};

} // namespace

TEST_F(TagTitlesTest, TheNameColumnShowsSingerAndTitleOnceReadAndFileNamesOtherwise)
{
    const CPathList paths{Song(QStringLiteral("01.mp3")),
                          Song(QStringLiteral("无标签.mp3"), QString()),
                          Song(QStringLiteral("03.mp3"), QStringLiteral("western"))};
    CPlaylistModel model;
    model.SetPaths(paths);
    EXPECT_EQ(Name(model, 0), QStringLiteral("01.mp3"));

    CTagTitles titles;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.SetTagTitles(&titles);
    titles.ReadAll(paths);
    TRY_EQ(Name(model, 0), kGbkTitle);
    EXPECT_EQ(Name(model, 0, Qt::ToolTipRole), kGbkTitle);
    TRY_EQ(Name(model, 2), QStringLiteral("Björk - El león bailarín"));
    EXPECT_EQ(Name(model, 1), QStringLiteral("无标签.mp3"));
    // The view was told, so it asks again for the rows it shows.
    EXPECT_GE(changed.count(), 1);

    model.SetTagTitles(nullptr);
    EXPECT_EQ(Name(model, 0), QStringLiteral("01.mp3"));
}

TEST_F(TagTitlesTest, TheLengthColumnShowsTheTagsLengthBeforeTheSongHasPlayed)
{
    const CPathList paths{Song(QStringLiteral("01.mp3"))};
    CPlaylistModel model;
    model.SetPaths(paths);
    const auto length = [&model] {
        return model.data(model.index(0, CPlaylistModel::ColumnLength)).toString();
    };
    EXPECT_TRUE(length().isEmpty());
    CTagTitles titles;
    model.SetTagTitles(&titles);
    titles.ReadAll(paths);
    TRY_EQ(length(), QStringLiteral("00:01"));
}

TEST_F(TagTitlesTest, ARowAskedForIsReadWithoutTheWholeList)
{
    const QString path = Song(QStringLiteral("01.mp3"));
    CPlaylistModel model;
    model.SetPaths(CPathList{path});
    CTagTitles titles;
    model.SetTagTitles(&titles);
    // No ReadAll: the view asking for the row is enough.
    EXPECT_EQ(Name(model, 0), QStringLiteral("01.mp3"));
    TRY_EQ(Name(model, 0), kGbkTitle);
}

TEST_F(TagTitlesTest, ARestartShowsTheCacheAtOnceAndReadsAgainOnlyChangedFiles)
{
    const QString same = Song(QStringLiteral("same.mp3"));
    const QString touched = Song(QStringLiteral("touched.mp3"));
    const QString last = Song(QStringLiteral("last.mp3"));
    const CPathList paths{same, touched, last};
    {
        CTagTitles titles;
        titles.ReadAll(paths);
        TRY_EQ(titles.KnownTitle(last), kGbkTitle);
        TRY_EQ(titles.KnownTitle(same), kGbkTitle);
        TRY_EQ(titles.KnownTitle(touched), kGbkTitle);
        ASSERT_TRUE(titles.SaveCache(CacheFile(), paths));
    }
    // Same size and time: the cache stands, even though the bytes changed.
    ASSERT_TRUE(TestMedia::Retitle(same, QStringLiteral("一"), QStringLiteral("二"), true));
    // Another time: read again.
    ASSERT_TRUE(TestMedia::Retitle(touched, QStringLiteral("一"), QStringLiteral("三"), false));
    ASSERT_TRUE(TestMedia::Retitle(last, QStringLiteral("一"), QStringLiteral("四"), false));

    CTagTitles titles;
    QSignalSpy changed(&titles, &CTagTitles::titlesChanged);
    titles.LoadCache(CacheFile());
    ASSERT_TRUE(changed.wait(5000));
    // In before any file was looked at.
    EXPECT_EQ(titles.KnownTitle(same), kGbkTitle);
    EXPECT_EQ(titles.KnownTitle(touched), kGbkTitle);

    titles.ReadAll(paths);
    // The list is gone over in order, so once the last is in, the others were checked.
    TRY_EQ(titles.KnownTitle(last), QStringLiteral("刘德华 - 爱你四万年"));
    EXPECT_EQ(titles.KnownTitle(touched), QStringLiteral("刘德华 - 爱你三万年"));
    EXPECT_EQ(titles.KnownTitle(same), kGbkTitle);
}

TEST_F(TagTitlesTest, TheCacheKeepsOnlyTheListsSongs)
{
    const QString kept = Song(QStringLiteral("kept.mp3"));
    const QString dropped = Song(QStringLiteral("dropped.mp3"));
    {
        CTagTitles titles;
        titles.ReadAll(CPathList{kept, dropped});
        TRY_EQ(titles.KnownTitle(dropped), kGbkTitle);
        TRY_EQ(titles.KnownTitle(kept), kGbkTitle);
        ASSERT_TRUE(titles.SaveCache(CacheFile(), CPathList{kept}));
    }
    CTagTitles titles;
    QSignalSpy changed(&titles, &CTagTitles::titlesChanged);
    titles.LoadCache(CacheFile());
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(titles.KnownTitle(kept), kGbkTitle);
    EXPECT_EQ(titles.KnownTitle(dropped), QString());
}

// Rows out of view change nothing on screen, so their reading does not make the view redraw.
TEST_F(TagTitlesTest, OnlyRowsTheViewAskedForAreTold)
{
    const QString shown = Song(QStringLiteral("shown.mp3"));
    const QString hidden = Song(QStringLiteral("hidden.mp3"));
    CTagTitles titles;
    QSignalSpy changed(&titles, &CTagTitles::titlesChanged);
    titles.ReadAll(CPathList{hidden});
    TRY_EQ(titles.KnownTitle(hidden), kGbkTitle);
    // The batch is told as soon as it is read; once a later one is in, the first was too.
    EXPECT_EQ(titles.ShownTitle(shown), QString());
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(titles.KnownTitle(shown), kGbkTitle);
}
