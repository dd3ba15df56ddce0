#include "playlist/CPathIndex.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

// The answer the index must always give: a walk over the list, exact and case-sensitive.
bool Walk(const QStringList& list, const QString& path)
{
    return list.contains(path);
}

TEST(PathIndex, ExactAndCaseSensitive)
{
    const QStringList list{QStringLiteral("/music/a.mp3"), QStringLiteral("/music/歌.wma")};
    CPathIndex index;
    index.Sync(list);
    EXPECT_TRUE(index.Contains(QStringLiteral("/music/a.mp3")));
    EXPECT_TRUE(index.Contains(QStringLiteral("/music/歌.wma")));
    EXPECT_FALSE(index.Contains(QStringLiteral("/music/A.mp3")));
    EXPECT_FALSE(index.Contains(QStringLiteral("/music//a.mp3")));
    EXPECT_FALSE(index.Contains(QStringLiteral("/music/a.mp")));
    EXPECT_FALSE(index.Contains(QString()));
}

TEST(PathIndex, RemovingOneOfTwoEqualEntriesKeepsThePath)
{
    QStringList list{QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3"), QStringLiteral("/a.mp3")};
    CPathIndex index;
    index.Sync(list);
    list.removeOne(QStringLiteral("/a.mp3"));
    index.Removed(QStringLiteral("/a.mp3"));
    EXPECT_TRUE(index.Contains(QStringLiteral("/a.mp3")));
    list.removeOne(QStringLiteral("/a.mp3"));
    index.Removed(QStringLiteral("/a.mp3"));
    EXPECT_FALSE(index.Contains(QStringLiteral("/a.mp3")));
    EXPECT_EQ(index.Size(), list.size());
}

TEST(PathIndex, ListReplacedByOneOfTheSameSizeIsRebuilt)
{
    CPathIndex index;
    index.Sync({QStringLiteral("/old1.mp3"), QStringLiteral("/old2.mp3")});
    index.Sync({QStringLiteral("/new1.mp3"), QStringLiteral("/new2.mp3")});
    EXPECT_TRUE(index.Contains(QStringLiteral("/new1.mp3")));
    EXPECT_TRUE(index.Contains(QStringLiteral("/new2.mp3")));
    EXPECT_FALSE(index.Contains(QStringLiteral("/old1.mp3")));
    // Replaced by a longer list: the old entries go too, the new ones all come in.
    index.Sync({QStringLiteral("/x.mp3"), QStringLiteral("/new2.mp3"), QStringLiteral("/y.mp3")});
    EXPECT_TRUE(index.Contains(QStringLiteral("/x.mp3")));
    EXPECT_TRUE(index.Contains(QStringLiteral("/y.mp3")));
    EXPECT_FALSE(index.Contains(QStringLiteral("/new1.mp3")));
}

TEST(PathIndex, ListReplacedByAShorterOneIsRebuilt)
{
    CPathIndex index;
    index.Sync({QStringLiteral("/old1.mp3"), QStringLiteral("/old2.mp3")});
    const QStringList replaced{QStringLiteral("/new.mp3")};
    index.Sync(replaced);
    EXPECT_TRUE(index.Contains(QStringLiteral("/new.mp3")));
    EXPECT_FALSE(index.Contains(QStringLiteral("/old1.mp3")));
    EXPECT_FALSE(index.Contains(QStringLiteral("/old2.mp3")));
}

// Random edits of the kinds the player makes (appends nobody reports, removals and clears that
// are reported, whole-list replacements) with few distinct paths, so duplicates and
// case-twins are common; after each edit the index must answer every path as a walk does.
TEST(PathIndex, AgreesWithAWalkOverRandomEdits)
{
    std::mt19937 random(20240611);
    QStringList pool;
    for (int i = 0; i < 12; ++i) {
        pool << QStringLiteral("/m/song%1.mp3").arg(i) << QStringLiteral("/m/SONG%1.mp3").arg(i);
    }
    auto pick = [&] { return pool.at(std::uniform_int_distribution<int>(0, 23)(random)); };
    // Paths checked after every step; grows with the fresh names below.

    QStringList list;
    CPathIndex index;
    for (int step = 0; step < 4000; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 99)(random);
        if (op < 55) {
            list.append(pick());
        } else if (op < 85) {
            const QString path = pick();
            index.Sync(list);
            if (list.removeOne(path))
                index.Removed(path);
        } else if (op < 88) {
            list.clear();
            index.Clear();
        } else if (op < 91) {
            QStringList replacement;
            for (int i = std::uniform_int_distribution<int>(0, 5)(random); i > 0; --i)
                replacement.append(pick());
            list = replacement;
            index.Rebuild(list);
        } else if (op < 94) {
            // Replaced without a word, first entry new: Sync must notice.
            QStringList replacement{QStringLiteral("/fresh%1.mp3").arg(step)};
            for (int i = std::uniform_int_distribution<int>(0, 8)(random); i > 0; --i)
                replacement.append(pick());
            list = replacement;
            pool.append(replacement.first());
        } else {
            index.Sync(list);
        }
        index.Sync(list);
        ASSERT_EQ(index.Size(), list.size()) << "step " << step;
        for (const QString& path : pool)
            ASSERT_EQ(index.Contains(path), Walk(list, path)) << "step " << step;
    }
}

TEST(PathIndex, CopyIsASnapshotUnaffectedByLaterEdits)
{
    QStringList list{QStringLiteral("/a.mp3")};
    CPathIndex index;
    index.Sync(list);
    const CPathIndex snapshot = index;
    list.append(QStringLiteral("/b.mp3"));
    index.Sync(list);
    index.Removed(QStringLiteral("/a.mp3"));
    EXPECT_TRUE(snapshot.Contains(QStringLiteral("/a.mp3")));
    EXPECT_FALSE(snapshot.Contains(QStringLiteral("/b.mp3")));
    EXPECT_FALSE(index.Contains(QStringLiteral("/a.mp3")));
}

} // namespace
