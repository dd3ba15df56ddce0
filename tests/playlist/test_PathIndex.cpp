/*
 * Checks that a path index gives the same answers as a search through the playlist it stands for.
 * The index is asked together with the list, so the two must be brought level with Sync before a
 * lookup. Appends and replaced lists are left for Sync to notice, while a removal is reported with
 * Removed and a clear with Clear. The last tests run long series of edits against the plain search
 * and check that a copied index keeps its old answers.
 */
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

// The index over list, synced as the player syncs it.
struct Indexed
{
    CPathList list;
    CPathIndex index;

    // Syncs the member list, not the argument, because Contains later passes that same member to
    // the index.
    explicit Indexed(const QStringList& paths) : list(paths) { index.Sync(list); }
    bool Contains(const QString& path) const { return index.Contains(list, path); }
};

TEST(PathIndex, ExactAndCaseSensitive)
{
    const Indexed indexed({QStringLiteral("/music/a.mp3"), QStringLiteral("/music/歌.wma")});
    EXPECT_TRUE(indexed.Contains(QStringLiteral("/music/a.mp3")));
    EXPECT_TRUE(indexed.Contains(QStringLiteral("/music/歌.wma")));
    EXPECT_FALSE(indexed.Contains(QStringLiteral("/music/A.mp3")));
    EXPECT_FALSE(indexed.Contains(QStringLiteral("/music//a.mp3")));
    EXPECT_FALSE(indexed.Contains(QStringLiteral("/music/a.mp")));
    // A null string is a lookup like any other and is simply not found.
    EXPECT_FALSE(indexed.Contains(QString()));
}

TEST(PathIndex, RemovingOneOfTwoEqualEntriesKeepsThePath)
{
    CPathList list{QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3"), QStringLiteral("/a.mp3")};
    CPathIndex index;
    index.Sync(list);
    // removeOne takes the first match, so the list goes from a, b, a to b, a and then to b. Each
    // removal is reported once, after the list has changed and before the next Sync.
    list.removeOne(QStringLiteral("/a.mp3"));
    index.Removed();
    index.Sync(list);
    EXPECT_TRUE(index.Contains(list, QStringLiteral("/a.mp3")));
    EXPECT_TRUE(index.Contains(list, QStringLiteral("/b.mp3")));
    list.removeOne(QStringLiteral("/a.mp3"));
    index.Removed();
    index.Sync(list);
    EXPECT_FALSE(index.Contains(list, QStringLiteral("/a.mp3")));
    EXPECT_TRUE(index.Contains(list, QStringLiteral("/b.mp3")));
    EXPECT_EQ(index.Size(), list.size());
}

TEST(PathIndex, ListReplacedWithoutAWordIsRebuilt)
{
    struct Case
    {
        const char* name;
        CPathList replacement;
    };
    const CPathList old{QStringLiteral("/old1.mp3"), QStringLiteral("/old2.mp3")};
    // Each case defeats a simple test for change. With the same size, the count tells nothing. In
    // the longer list "/old2.mp3" is still in second place, where the old list ended, so a look at
    // that row alone would take the new list for the old one plus an append.
    const Case cases[] = {
        {"same size", {QStringLiteral("/new1.mp3"), QStringLiteral("/new2.mp3")}},
        {"longer, last old entry kept in the middle",
         {QStringLiteral("/x.mp3"), QStringLiteral("/old2.mp3"), QStringLiteral("/y.mp3")}},
        {"shorter", {QStringLiteral("/new1.mp3")}},
    };
    for (const Case& c : cases) {
        // A new index for each case, so that it always goes straight from the old list to the
        // replacement.
        CPathIndex index;
        index.Sync(old);
        index.Sync(c.replacement);
        EXPECT_EQ(index.Size(), c.replacement.size()) << c.name;
        for (const QString& path : c.replacement)
            EXPECT_TRUE(index.Contains(c.replacement, path)) << c.name << " " << path.toStdString();
        EXPECT_FALSE(index.Contains(c.replacement, QStringLiteral("/old1.mp3"))) << c.name;
    }
}

// Enough entries that the table grows several times while rows come in by appends.
TEST(PathIndex, GrowsWithAppendsAndFindsEveryEntry)
{
    CPathList list;
    CPathIndex index;
    for (int i = 0; i < 5000; ++i) {
        list.append(i % 2 ? QStringLiteral("/m/%1.mp3").arg(i)
                          : QStringLiteral("/歌/%1.wma").arg(i));
        // Syncing at every seventh entry lets several rows come in at once; the last Sync here is
        // at 4998, which leaves entry 4999 for the one after the loop.
        if (i % 7 == 0)
            index.Sync(list);
    }
    index.Sync(list);
    ASSERT_EQ(index.Size(), list.size());
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(index.Contains(list, list.at(i))) << i;
    }
    // Even numbers went under "/歌/" and odd ones under "/m/", so both of these paths have a number
    // that exists but in the wrong folder.
    EXPECT_FALSE(index.Contains(list, QStringLiteral("/m/0.mp3")));
    EXPECT_FALSE(index.Contains(list, QStringLiteral("/歌/1.wma")));
}

// Random edits of the kinds the player makes (appends nobody reports, removals and clears that
// are reported, whole-list replacements) with few distinct paths, so duplicates and
// case-twins are common; after each edit the index must answer every path as a walk does.
TEST(PathIndex, AgreesWithAWalkOverRandomEdits)
{
    // The fixed seed repeats the same edits, so the step named in a failure can be reached again.
    std::mt19937 random(20240611);
    QStringList pool;
    for (int i = 0; i < 12; ++i) {
        pool << QStringLiteral("/m/song%1.mp3").arg(i) << QStringLiteral("/m/SONG%1.mp3").arg(i);
    }
    // Draws only from the first 24 names, 12 numbers in two spellings; the fresh names added to
    // the pool later are looked up but never drawn.
    auto pick = [&] { return pool.at(std::uniform_int_distribution<int>(0, 23)(random)); };
    // Paths checked after every step; grows with the fresh names below.

    QStringList list;
    CPathList held;
    CPathIndex index;
    for (int step = 0; step < 4000; ++step) {
        // Out of 100 draws about 55 append, 30 remove, 3 clear, 3 rebuild, 3 replace the list
        // silently and 6 only sync.
        const int op = std::uniform_int_distribution<int>(0, 99)(random);
        if (op < 55) {
            list.append(pick());
        } else if (op < 85) {
            const QString path = pick();
            held = list;
            index.Sync(held);
            // Removed is called only if an entry really went; the drawn path may not be in the
            // list.
            if (list.removeOne(path))
                index.Removed();
        } else if (op < 88) {
            list.clear();
            index.Clear();
        } else if (op < 91) {
            QStringList replacement;
            for (int i = std::uniform_int_distribution<int>(0, 5)(random); i > 0; --i)
                replacement.append(pick());
            list = replacement;
            held = list;
            index.Rebuild(held);
        } else if (op < 94) {
            // Replaced without a word, first entry new: Sync must notice.
            QStringList replacement{QStringLiteral("/fresh%1.mp3").arg(step)};
            for (int i = std::uniform_int_distribution<int>(0, 8)(random); i > 0; --i)
                replacement.append(pick());
            list = replacement;
            // The name stays in the pool after the list has dropped it, so later steps also check
            // that the index has forgotten it.
            pool.append(replacement.first());
        } else {
            held = list;
            index.Sync(held);
        }
        held = list;
        index.Sync(held);
        // The size catches a wrong count of duplicates, which the lookups below would miss while
        // one copy is left.
        ASSERT_EQ(index.Size(), list.size()) << "step " << step;
        for (const QString& path : pool)
            ASSERT_EQ(index.Contains(held, path), Walk(list, path)) << "step " << step;
    }
}

TEST(PathIndex, CopyIsASnapshotUnaffectedByLaterEdits)
{
    CPathList list{QStringLiteral("/a.mp3")};
    CPathIndex index;
    index.Sync(list);
    // The snapshot has to be asked with the list as it was when copied, so that list is kept
    // beside it.
    const CPathList listedThen = list;
    const CPathIndex snapshot = index;
    list.append(QStringLiteral("/b.mp3"));
    index.Sync(list);
    // The live list now holds only "/b.mp3", the exact opposite of the snapshot, so any state
    // shared between the two would show.
    list.removeAt(0);
    index.Removed();
    index.Sync(list);
    EXPECT_TRUE(snapshot.Contains(listedThen, QStringLiteral("/a.mp3")));
    EXPECT_FALSE(snapshot.Contains(listedThen, QStringLiteral("/b.mp3")));
    EXPECT_FALSE(index.Contains(list, QStringLiteral("/a.mp3")));
    EXPECT_TRUE(index.Contains(list, QStringLiteral("/b.mp3")));
}

} // namespace
