/*
 * Checks that the playlist model keeps its own list of paths and gives a row its number when the
 * row is added, not when it is shown. The tests fill a model, remove or append rows, then read
 * whole columns back as text or fetch single paths by row. After a removal a row's number and its
 * position no longer agree, so numbers must not be used as indexes.
 */
#include "playlist/CPlaylistModel.h"

#include "base/FileName.h"

#include <gtest/gtest.h>

namespace
{

QStringList Column(const CPlaylistModel& model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.data(model.index(row, column)).toString());
    return texts;
}

QStringList Paths(int count)
{
    QStringList paths;
    for (int i = 1; i <= count; ++i)
        paths.append(QStringLiteral("/m/%1.mp3").arg(i));
    return paths;
}

TEST(PlaylistModelTest, RowsShowNumberNameAndPathOfTheListGiven)
{
    CPlaylistModel model;
    // The bytes are /m/, a name in GBK and .mp3. The name is not valid UTF-8, so it has to go
    // through FileName::Decode.
    const QString gbk = FileName::Decode(QByteArray::fromHex("2F6D2F C7E0BBA8B4C9 2E6D7033"));
    model.SetPaths({QStringLiteral("/m/a.mp3"), gbk});
    EXPECT_EQ(Column(model, CPlaylistModel::ColumnNumber), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(model, CPlaylistModel::ColumnName),
              (QStringList{"a.mp3", QString::fromUtf8("青花瓷.mp3")}));
    EXPECT_EQ(Column(model, CPlaylistModel::ColumnPath),
              (QStringList{"/m/a.mp3", QString::fromUtf8("/m/青花瓷.mp3")}));
    // The path handed out is the held one, whose bytes reach the file system unchanged.
    EXPECT_EQ(model.PathAt(1), gbk);
}

TEST(PlaylistModelTest, RowsKeepTheirNumbersAfterARemovalAndAppendsNumberOnFromTheCount)
{
    CPlaylistModel model;
    model.SetPaths(Paths(5));
    model.RemoveRowAt(1);
    model.RemoveRowAt(0);
    EXPECT_EQ(Column(model, CPlaylistModel::ColumnNumber), (QStringList{"3", "4", "5"}));
    EXPECT_EQ(model.PathAt(0), QStringLiteral("/m/3.mp3"));
    model.AppendPaths({QStringLiteral("/m/x.mp3"), QStringLiteral("/m/y.mp3")});
    // Three rows are left, so the new ones get 4 and 5 even though those numbers are already on
    // show.
    EXPECT_EQ(Column(model, CPlaylistModel::ColumnNumber), (QStringList{"3", "4", "5", "4", "5"}));
    EXPECT_EQ(model.PathAt(4), QStringLiteral("/m/y.mp3"));
    // A refill numbers from 1 again.
    model.SetPaths(Paths(2));
    EXPECT_EQ(Column(model, CPlaylistModel::ColumnNumber), (QStringList{"1", "2"}));
    model.AppendPaths(Paths(1));
    EXPECT_EQ(Column(model, CPlaylistModel::ColumnNumber), (QStringList{"1", "2", "3"}));
}

TEST(PlaylistModelTest, TheListGivenIsNotChangedByTheRowsRemovedFromTheView)
{
    const QStringList paths = Paths(3);
    CPlaylistModel model;
    model.SetPaths(paths);
    model.RemoveRowAt(2);
    model.AppendPaths({QStringLiteral("/m/z.mp3")});
    EXPECT_EQ(paths, Paths(3));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.PathAt(2), QStringLiteral("/m/z.mp3"));
    // With three rows, row 3 is one past the end and gives an empty path.
    EXPECT_EQ(model.PathAt(3), QString());
    model.RemoveRowAt(7); // out of range: nothing happens
    EXPECT_EQ(model.rowCount(), 3);
}

} // namespace
