/*
 * Exercises the tag cache through real files in a temporary folder. Entries are put into one
 * cache, saved for a given list of paths and loaded into a second cache, so what is compared has
 * passed through the file. Further tests cover loading in steps, damaged files, and the size and
 * time stamp that tells whether a song has changed.
 */
#include "tag/CTagCache.h"

#include "base/FileName.h"
#include "support/TempDirTest.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// Save takes a count and a function from index to path rather than a list; the helper adapts a
// QStringList to that.
class TagCacheTest : public TempDirTest
{
protected:
    QString CacheFile() const { return Dir() + QStringLiteral("/Default.tags"); }
    bool Save(const CTagCache& cache, const QStringList& paths) const
    {
        return cache.Save(CacheFile(), paths.size(), [&](qsizetype i) { return paths.at(i); });
    }
};

// The time has non-zero digits down to the nanosecond, so a format that rounded it would fail the
// stamp comparison.
CTagCache::Entry Tagged(const char* title)
{
    return {{4096, 1700000000123456789}, {title, "刘德华", "", 3, 1000}};
}

} // namespace

// Three list positions end as one entry: the repeated path counts once and the unread one has
// nothing to save. The entry for gone.mp3 is in the cache but not in the list, so it must not
// reach the file.
TEST_F(TagCacheTest, WhatIsSavedIsLoadedBackForTheListsSongsOnly)
{
    CTagCache cache;
    // A name that is not UTF-8 comes back as the same bytes.
    const QString gbkName = FileName::Decode("/m/\xC7\xE0\xBB\xA8.mp3");
    cache.Put(gbkName, Tagged("爱你一万年"));
    cache.Put(QStringLiteral("/m/gone.mp3"), {{1, 2}, {"x", "", "", 0, 0}});
    // Twice in the list, once in the file; a song without an entry is left out.
    ASSERT_TRUE(Save(cache, {gbkName, QStringLiteral("/m/unread.mp3"), gbkName}));

    CTagCache loaded;
    ASSERT_TRUE(loaded.Load(CacheFile()));
    EXPECT_EQ(loaded.Size(), 1);
    const std::optional<CTagCache::Entry> entry = loaded.Find(gbkName);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->stamp, Tagged("爱你一万年").stamp);
    EXPECT_EQ(entry->tags, Tagged("爱你一万年").tags);
    EXPECT_FALSE(loaded.Find(QStringLiteral("/m/gone.mp3")).has_value());
}

TEST_F(TagCacheTest, TheTopOfTheListIsInFirst)
{
    CTagCache cache;
    QStringList paths;
    for (int i = 0; i < 1000; ++i) {
        paths << QStringLiteral("/m/%1.mp3").arg(i);
        cache.Put(paths.last(), Tagged("歌"));
    }
    ASSERT_TRUE(Save(cache, paths));
    CTagCache loaded;
    QList<qsizetype> sizes;
    bool topFirst = true;
    // The callback looks into the cache while Load is still filling it. Once topFirst turns false
    // it stays so, hence the songs at 0 and 99 must be present from the first call on.
    ASSERT_TRUE(loaded.Load(CacheFile(), [&] {
        sizes << loaded.Size();
        topFirst = topFirst && loaded.Find(paths.at(0)) && loaded.Find(paths.at(99));
    }));
    // Must stop the test on failure, since first() and last() below need a non-empty list.
    ASSERT_GE(sizes.size(), 2);
    EXPECT_LT(sizes.first(), 1000);
    EXPECT_EQ(sizes.last(), 1000);
    EXPECT_TRUE(topFirst);
}

TEST_F(TagCacheTest, AMissingOrForeignFileHoldsNothingAndADamagedOneWhatCameBefore)
{
    CTagCache cache;
    cache.Put(QStringLiteral("/m/a.mp3"), Tagged("一"));
    cache.Put(QStringLiteral("/m/b.mp3"), Tagged("二"));
    ASSERT_TRUE(Save(cache, {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")}));
    const QByteArray whole = Contents(CacheFile());
    const struct
    {
        QByteArray bytes;
        qsizetype kept;
    } cases[] = {
        {whole.left(whole.size() - 1), 1}, // cut short inside the second entry
        {whole + "x", 2},                  // something after the last entry
        {"OggS" + whole.mid(4), 0},        // another program's file
        {QByteArray(), 0},                 // empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        Write(QStringLiteral("Default.tags"), c.bytes);
        CTagCache loaded;
        // An entry from before the load must be gone afterwards even though Load fails; otherwise
        // Size would be one more than kept.
        loaded.Put(QStringLiteral("/m/old.mp3"), Tagged("旧"));
        EXPECT_FALSE(loaded.Load(CacheFile()));
        EXPECT_EQ(loaded.Size(), c.kept);
        EXPECT_EQ(loaded.Find(QStringLiteral("/m/a.mp3")).has_value(), c.kept > 0);
    }
    CTagCache none;
    none.Put(QStringLiteral("/m/old.mp3"), Tagged("旧"));
    EXPECT_FALSE(none.Load(Dir() + QStringLiteral("/none.tags")));
    EXPECT_EQ(none.Size(), 0);
}

TEST_F(TagCacheTest, AStampChangesWithTheFilesSizeOrTime)
{
    const QString path = Write(QStringLiteral("a.mp3"), "abc");
    const CTagCache::Stamp first = CTagCache::Stamp::Of(path);
    EXPECT_EQ(first.size, 3);
    EXPECT_EQ(CTagCache::Stamp::Of(path), first);

    // Same size, another time.
    Write(QStringLiteral("a.mp3"), "xyz");
    // The first element leaves the access time alone. The second sets the modification time to
    // 1000 s and 5 ns, that is 1000 x 10^9 + 5 ns. Setting it outright avoids relying on two quick
    // writes getting different times.
    const timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    const CTagCache::Stamp touched = CTagCache::Stamp::Of(path);
    EXPECT_EQ(touched.size, 3);
    EXPECT_EQ(touched.mtimeNs, 1000000000005);
    EXPECT_NE(touched, first);

    // A missing file gives -1, which keeps it distinct from an empty one of size 0.
    EXPECT_EQ(CTagCache::Stamp::Of(Dir() + QStringLiteral("/none.mp3")).size, -1);
}
