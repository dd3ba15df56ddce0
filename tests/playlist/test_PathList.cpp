#include "playlist/CPathIndex.h"
#include "playlist/CPathList.h"

#include <gtest/gtest.h>

namespace
{

// Characters of one to four bytes in UTF-8, and strings that are not well-formed UTF-16 (a name's
// undecodable bytes come as lone surrogates).
QStringList Awkward()
{
    return {
        QString(),
        QStringLiteral("/music/a.mp3"),
        QString::fromUtf8("/music/Beyoncé/ÿ.mp3"),
        QString::fromUtf8("/音乐/晴天.mp3"),
        QString::fromUtf8("/music/🎵.mp3"),
        QString(QChar(0xdc80)) + QStringLiteral("/lone.mp3"),
        QStringLiteral("/x/") + QChar(0xd83c) + QStringLiteral(".mp3"),
        QStringLiteral("/a") + QChar(0) + QStringLiteral("b"),
        QString(QChar(0xfeff)) + QStringLiteral("/bom.mp3"),
        QString(2, QChar(0xfeff)),
    };
}

TEST(PathList, EveryPathComesBackExactly)
{
    const QStringList paths = Awkward();
    const CPathList list(paths);
    ASSERT_EQ(list.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(list.at(i), paths.at(i)) << i;
        EXPECT_EQ(list.indexOf(paths.at(i)), i) << i;
    }
    EXPECT_EQ(list.ToStrings(), paths);
    EXPECT_EQ(list.value(-1), QString());
    EXPECT_EQ(list.value(paths.size()), QString());
}

// "A", U+0700 and NUL in UTF-8 are the bytes of U+DC41 U+0080 in UTF-16.
TEST(PathList, PathsWhoseTwoFormsShareBytesStayDifferent)
{
    const QString narrow = QStringLiteral("A") + QChar(0x0700) + QChar(0);
    const QString wide = QString(QChar(0xdc41)) + QChar(0x0080);
    ASSERT_EQ(narrow.toUtf8(),
              QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2));
    for (const auto& [held, other] : {std::pair{narrow, wide}, std::pair{wide, narrow}}) {
        const CPathList list{held};
        CPathIndex index;
        index.Sync(list);
        EXPECT_EQ(list.indexOf(other), -1);
        EXPECT_FALSE(index.Contains(list, other));
        EXPECT_TRUE(index.Contains(list, held));
        EXPECT_FALSE(list == CPathList{other});
    }
}

TEST(PathList, RemovingKeepsTheOthersWholeAndInOrder)
{
    QStringList expected = Awkward() + Awkward();
    CPathList list(expected);
    // From the middle, the front and the back, across both forms.
    for (const qsizetype i : {qsizetype(4), qsizetype(0), qsizetype(13), qsizetype(6)}) {
        list.removeAt(i);
        expected.removeAt(i);
        ASSERT_EQ(list.ToStrings(), expected) << "after removing " << i;
    }
    EXPECT_TRUE(list.removeOne(QString::fromUtf8("/音乐/晴天.mp3")));
    expected.removeOne(QString::fromUtf8("/音乐/晴天.mp3"));
    EXPECT_EQ(list.ToStrings(), expected);
    EXPECT_EQ(list.lastIndexOf(QStringLiteral("/music/a.mp3")),
              expected.lastIndexOf(QStringLiteral("/music/a.mp3")));
    EXPECT_FALSE(list.removeOne(QStringLiteral("/not/there.mp3")));
    // Built afresh, the same entries make an equal list.
    EXPECT_EQ(list, CPathList(expected));
}

TEST(PathList, ACopyKeepsItsEntriesWhenTheOriginalChanges)
{
    CPathList original{QStringLiteral("/a.mp3"), QString::fromUtf8("/歌.mp3")};
    const CPathList copy = original;
    original.append(QStringLiteral("/c.mp3"));
    original.removeAt(0);
    EXPECT_EQ(copy.ToStrings(),
              (QStringList{QStringLiteral("/a.mp3"), QString::fromUtf8("/歌.mp3")}));
    EXPECT_EQ(original.ToStrings(),
              (QStringList{QString::fromUtf8("/歌.mp3"), QStringLiteral("/c.mp3")}));
}

// The block grows while the entry being appended lies in it.
TEST(PathList, AppendingItsOwnEntriesWhileGrowing)
{
    const QStringList seeds = Awkward();
    CPathList list(seeds);
    QStringList expected = seeds;
    for (qsizetype i = 0; i < 5000; ++i) {
        list.append(list.StoredAt(i % seeds.size()));
        expected.append(seeds.at(i % seeds.size()));
    }
    EXPECT_EQ(list.ToStrings(), expected);
}

} // namespace
