#include "tag/CTagCache.h"

#include "base/FileName.h"
#include "support/TempDirTest.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

class TagCacheTest : public TempDirTest
{
protected:
    QString CacheFile() const { return Dir() + QStringLiteral("/Default.tags"); }
    static bool All(const QString&) { return true; }
};

const CTagCache::Entry kGbk{{4096, 1700000000123456789}, {"爱你一万年", "刘德华", "", 3, 1000}};

} // namespace

TEST_F(TagCacheTest, WhatIsSavedIsLoadedBackForTheKeptPathsOnly)
{
    CTagCache cache;
    // A name that is not UTF-8 comes back as the same bytes.
    const QString gbkName = FileName::Decode("/m/\xC7\xE0\xBB\xA8.mp3");
    cache.Put(gbkName, kGbk);
    cache.Put(QStringLiteral("/m/gone.mp3"), {{1, 2}, {"x", "", "", 0, 0}});
    ASSERT_TRUE(cache.Save(CacheFile(), [](const QString& path) {
        return !path.endsWith(QStringLiteral("gone.mp3"));
    }));

    CTagCache loaded;
    ASSERT_TRUE(loaded.Load(CacheFile()));
    EXPECT_EQ(loaded.Size(), 1);
    const std::optional<CTagCache::Entry> entry = loaded.Find(gbkName);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->stamp, kGbk.stamp);
    EXPECT_EQ(entry->tags, kGbk.tags);
    EXPECT_FALSE(loaded.Find(QStringLiteral("/m/gone.mp3")).has_value());
}

TEST_F(TagCacheTest, AMissingShortOrForeignFileHoldsNothing)
{
    CTagCache cache;
    cache.Put(QStringLiteral("/m/a.mp3"), kGbk);
    ASSERT_TRUE(cache.Save(CacheFile(), All));
    const QByteArray whole = Contents(CacheFile());
    const QByteArray damaged[] = {
        whole.left(whole.size() - 1), // cut short
        whole + "x",                  // something after the last entry
        "OggS" + whole.mid(4),        // another program's file
        QByteArray(),                 // empty
    };
    for (const QByteArray& bytes : damaged) {
        Write(QStringLiteral("Default.tags"), bytes);
        CTagCache loaded;
        loaded.Put(QStringLiteral("/m/old.mp3"), kGbk);
        EXPECT_FALSE(loaded.Load(CacheFile()));
        EXPECT_EQ(loaded.Size(), 0);
    }
    CTagCache none;
    EXPECT_FALSE(none.Load(Dir() + QStringLiteral("/none.tags")));
}

TEST_F(TagCacheTest, AStampChangesWithTheFilesSizeOrTime)
{
    const QString path = Write(QStringLiteral("a.mp3"), "abc");
    const CTagCache::Stamp first = CTagCache::Stamp::Of(path);
    EXPECT_EQ(first.size, 3);
    EXPECT_EQ(CTagCache::Stamp::Of(path), first);

    // Same size, another time.
    Write(QStringLiteral("a.mp3"), "xyz");
    const timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    const CTagCache::Stamp touched = CTagCache::Stamp::Of(path);
    EXPECT_EQ(touched.size, 3);
    EXPECT_EQ(touched.mtimeNs, 1000000000005);
    EXPECT_NE(touched, first);

    EXPECT_EQ(CTagCache::Stamp::Of(Dir() + QStringLiteral("/none.mp3")).size, -1);
}
