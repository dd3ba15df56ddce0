#include "playlist/CPathFilter.h"

#include <gtest/gtest.h>

namespace
{

const QStringList kList{
    QStringLiteral("/home/u/Music/Rock/one.mp3"),
    QStringLiteral("/home/u/Music/rock/two.wav"),
    QStringLiteral("/home/u/Music/Jazz/rock-a-bye.wma"),
    QStringLiteral("/home/u/下载/周杰伦 - 晴天.mp3"),
    QStringLiteral("/home/u/Music/Rock/three.mp3"),
};

struct Case
{
    const char* text;
    std::vector<int> expected; // indexes into kList, in playlist order
};

class PathFilterCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(PathFilterCases, KeepsEntriesContainingTheTextInPlaylistOrder)
{
    const Case& c = GetParam();
    QStringList expected;
    for (int i : c.expected)
        expected << kList.at(i);
    EXPECT_EQ(CPathFilter::Apply(kList, QString::fromUtf8(c.text)), expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PathFilterCases,
    ::testing::Values(
        // an empty box shows everything
        Case{"", {0, 1, 2, 3, 4}},
        // case-sensitive: upper case does not find lower case and the other way round
        Case{"Rock", {0, 4}}, Case{"rock", {1, 2}}, Case{"ROCK", {}},
        // a folder name selects every entry in that folder
        Case{"/Rock/", {0, 4}}, Case{"Music", {0, 1, 2, 4}},
        // Chinese text, spaces and punctuation are plain characters
        Case{"晴天", {3}}, Case{"周杰伦 - ", {3}}, Case{"下载/周", {3}},
        // the whole path, extension included
        Case{".mp3", {0, 3, 4}}, Case{"mp3x", {}}));

TEST(PathFilter, KeepsDuplicateEntries)
{
    const QStringList list{QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3"),
                           QStringLiteral("/a.mp3")};
    EXPECT_EQ(CPathFilter::Apply(list, QStringLiteral("a")),
              (QStringList{QStringLiteral("/a.mp3"), QStringLiteral("/a.mp3")}));
}

} // namespace
