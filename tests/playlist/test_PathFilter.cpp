#include "playlist/CPathFilter.h"

#include "base/FileName.h"

#include <QHash>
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

// A name in GBK bytes is held with its undecodable bytes and shown decoded; the filter finds it
// by what is shown, beside the same name held as UTF-8.
TEST(PathFilter, FindsNamesInGbkBytesByTheirShownText)
{
    // "晴天" in GBK: C7E7 CCEC.
    const QString gbk = FileName::Decode(QByteArray("/m/\xc7\xe7\xcc\xec.mp3"));
    const QString utf8 = QString::fromUtf8("/n/晴天.mp3");
    const QStringList list{gbk, QStringLiteral("/m/other.mp3"), utf8};
    EXPECT_EQ(CPathFilter::Apply(list, QString::fromUtf8("晴天")), (QStringList{gbk, utf8}));
    EXPECT_EQ(CPathFilter::Apply(list, QStringLiteral("/m/")),
              (QStringList{gbk, QStringLiteral("/m/other.mp3")}));
}

} // namespace

TEST(PathFilter, WithTagTitlesMatchesTheShownTitleAndTheFileName)
{
    const QHash<QString, QString> titles{
        {kList.at(0), QStringLiteral("王菲 - 红豆")},
        {kList.at(3), QStringLiteral("周杰伦 - 晴天")},
    };
    const auto shown = [&](const QString& path) { return titles.value(path); };
    const struct
    {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"王菲", {0}},     // in the title alone
        {"two", {1}},      // in the file name of a song without tags
        {"晴天", {3}},     // in both
        {"Rock/", {0, 4}}, // in the folder, as before
        {"红豆 ", {}},     // nowhere
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList expected;
        for (int i : c.expected)
            expected << kList.at(i);
        EXPECT_EQ(CPathFilter::Apply(kList, QString::fromUtf8(c.text), shown), expected);
    }
}
