/*
 * Runs a folder walker over small trees made on disk and compares what it reports with the
 * expected sequence. A tree is built from relative names, the walk hands each event to a callback,
 * and a recorder turns the events into short lines relative to the root, so that one list
 * comparison checks order, nesting and content together. Two helpers wrap the usual run, one
 * giving every line and one only the found names. Tests that must act during the walk, by deleting
 * a folder or setting the stop flag, pass their own callback instead and forward to the recorder.
 */
#include "playlist/CFolderWalker.h"
#include "playlist/MusicTypes.h"

#include "base/FileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Kind = ScanEvent::Kind;

// Builds a tree under a temporary folder from relative names; a trailing "/" makes a folder.
class Tree
{
public:
    // The work is left to Make because ASSERT_TRUE returns from the function it stands in, which a
    // constructor does not allow.
    explicit Tree(std::initializer_list<const char*> entries)
    {
        for (const char* e : entries)
            Make(QString::fromUtf8(e));
    }
    void Make(const QString& relative)
    {
        const QString path = Path(relative);
        if (relative.endsWith(QLatin1Char('/'))) {
            ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
            return;
        }
        // The parent folders are made first, so an entry such as "a/deep/x.wma" needs no entries
        // of its own for "a/" and "a/deep/".
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    // With no argument this is the root itself, without a trailing separator; the recorder counts
    // on that when it cuts the root off.
    QString Path(const QString& relative = QString()) const
    {
        return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
    }

private:
    QTemporaryDir m_dir;
};

// The walk as short text lines, paths relative to the root: "E sub", "F sub/a.mp3", "L sub".
struct Recorder
{
    explicit Recorder(const QString& walkRoot) : root(walkRoot) {}
    void operator()(ScanEvent&& e)
    {
        // The extra 1 drops the separator: under root "/tmp/t" the path "/tmp/t/sub/a.mp3" becomes
        // "sub/a.mp3". The root has nothing after it to cut and is written as ".".
        QString rel = e.path == root ? QStringLiteral(".") : e.path.mid(root.size() + 1);
        const char* tag = e.kind == Kind::EnterFolder ? "E " : e.kind == Kind::Found ? "F " : "L ";
        lines << QString::fromLatin1(tag) + rel;
        // The move comes last because the lines above still read the path and the kind.
        events.push_back(std::move(e));
    }
    QStringList Found() const
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String("F ")))
                out << l.mid(2);
        return out;
    }
    QString root;
    QStringList lines;
    std::vector<ScanEvent> events;
};

// listed: the playlist, whose folders the walk passes over.
QStringList Walk(const QString& root, const CPathList& listed = CPathList())
{
    // The flag is declared before the walker so that it outlives it; the walker looks at it during
    // the walk.
    std::atomic<bool> stop{false};
    CPathIndex index;
    // The index has to match the list before the walker is given both.
    index.Sync(listed);
    CFolderWalker walker(listed, index, stop);
    Recorder recorder(root);
    // Passing by reference makes the events land in this recorder, whose lines are read
    // afterwards, and not in a copy of it.
    walker.Walk(root, std::ref(recorder));
    return recorder.lines;
}

// Walks with an empty playlist, so no folder is passed over as already listed.
QStringList FoundUnder(const QString& root)
{
    std::atomic<bool> stop{false};
    CFolderWalker walker(CPathList(), CPathIndex(), stop);
    Recorder recorder(root);
    walker.Walk(root, std::ref(recorder));
    return recorder.Found();
}

struct NameCase
{
    const char* name;
    bool music;
};

class MusicNames : public ::testing::TestWithParam<NameCase>
{
};

// Each name is checked twice, by the name test alone and by a walk over a folder holding just that
// file, so the two cannot drift apart.
TEST_P(MusicNames, MusicEndingsCountInEitherCase)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(MusicTypes::IsMusicName(QString::fromUtf8(c.name)), c.music) << c.name;
    Tree tree{c.name};
    EXPECT_EQ(FoundUnder(tree.Path()).size(), c.music ? 1 : 0) << c.name;
}

// The endings follow two rules. "mp3" counts even without a dot, so "xmp3" and "mp3" are music,
// whereas "flac", "xflac", "grape" and "bureau" are not, because those endings need their dot.
// Only the end of the name matters ("a.mp3.txt" fails), and a longer ending such as "a.caff" does
// not pass for "caf". The long s in "a.opuſ" must not be folded to a plain s when case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Names, MusicNames,
    ::testing::Values(NameCase{"a.mp3", true}, NameCase{"a.wma", true}, NameCase{"a.wav", true},
                      NameCase{"xmp3", true}, NameCase{"mp3", true}, NameCase{"歌曲.wav", true},
                      NameCase{"a.MP3", true}, NameCase{"b.Wav", true}, NameCase{"c.wmA", true},
                      NameCase{"XMP3", true}, NameCase{"p3", false}, NameCase{"a.mp4", true},
                      NameCase{"a.mp3.txt", false}, NameCase{".mp3", true},
                      NameCase{"a.flac", true}, NameCase{"A.FLAC", true}, NameCase{"a.ape", true},
                      NameCase{"a.ogg", true}, NameCase{"a.Opus", true}, NameCase{"a.m4a", true},
                      NameCase{"a.M4A", true}, NameCase{"a.aac", true}, NameCase{".ogg", true},
                      NameCase{"grape", false}, NameCase{"blog", false}, NameCase{"xflac", false},
                      NameCase{"flac", false}, NameCase{"a.opuſ", false},
                      NameCase{"a.flac.txt", false}, NameCase{"a.oga", true},
                      NameCase{"a.wv", true}, NameCase{"A.WV", true}, NameCase{"a.tta", true},
                      NameCase{"a.tak", true}, NameCase{"a.mpc", true}, NameCase{"a.aif", true},
                      NameCase{"a.AIFF", true}, NameCase{"a.aifc", true}, NameCase{"a.dsf", true},
                      NameCase{"a.DFF", true}, NameCase{"a.mp2", true}, NameCase{"a.spx", true},
                      NameCase{"a.m4b", true}, NameCase{"a.w64", true}, NameCase{"a.caf", true},
                      NameCase{"a.au", true}, NameCase{"bureau", false}, NameCase{"preview", false},
                      NameCase{"a.wvx", false}, NameCase{"a.caff", false}));

TEST(FolderWalker, JoinNeverDoublesASeparator)
{
    EXPECT_EQ(CFolderWalker::Join(QStringLiteral("/music"), QStringLiteral("a.mp3")),
              QStringLiteral("/music/a.mp3"));
    EXPECT_EQ(CFolderWalker::Join(QStringLiteral("/music/"), QStringLiteral("a.mp3")),
              QStringLiteral("/music/a.mp3"));
    // The file system root is its own separator, so plain joining would give "//a.mp3".
    EXPECT_EQ(CFolderWalker::Join(QStringLiteral("/"), QStringLiteral("a.mp3")),
              QStringLiteral("/a.mp3"));
}

TEST(FolderWalker, RootWithTrailingSeparatorGivesSinglySeparatedPaths)
{
    Tree tree{"sub/a.mp3"};
    std::atomic<bool> stop{false};
    CFolderWalker walker(CPathList(), CPathIndex(), stop);
    QStringList found;
    walker.Walk(tree.Path() + QLatin1Char('/'), [&](ScanEvent&& e) {
        if (e.kind == Kind::Found)
            found << e.path;
    });
    // The whole path is compared, so a doubled separator after the root would show here.
    EXPECT_EQ(found, QStringList{tree.Path(QStringLiteral("sub/a.mp3"))});
}

// Numbers compare by value, so 2.mp3 comes before 10.mp3. Files and folders share one order, which
// is why "a" and "b" stand between 10.mp3 and B.wav, and "deep" between 1.mp3 and z.mp3. The empty
// folder b still gives its enter and leave pair, while c.txt gives nothing.
TEST(FolderWalker, DepthFirstInNaturalOrder)
{
    Tree tree{"10.mp3", "2.mp3", "b/", "B.wav", "a/1.mp3", "a/deep/x.wma", "a/z.mp3", "c.txt"};
    EXPECT_EQ(Walk(tree.Path()), (QStringList{"E .", "F 2.mp3", "F 10.mp3", "E a", "F a/1.mp3",
                                              "E a/deep", "F a/deep/x.wma", "L a/deep", "F a/z.mp3",
                                              "L a", "E b", "L b", "F B.wav", "L ."}));
}

TEST(FolderWalker, FolderWithAMusicNameIsAddedThenEntered)
{
    Tree tree{"x.mp3/inner.mp3", "x.mp3/other.txt"};
    EXPECT_EQ(Walk(tree.Path()),
              (QStringList{"E .", "F x.mp3", "E x.mp3", "F x.mp3/inner.mp3", "L x.mp3", "L ."}));
}

// The two listed folders leave no line at all, not even the "F" that x.mp3 would otherwise earn by
// its name. The file top.mp3 is listed too and still reported, so dropping repeated files is up to
// whoever receives the events.
TEST(FolderWalker, SkippedFoldersAreNeitherReportedNorEnteredButFilesAreLeftToTheCaller)
{
    Tree tree{"x.mp3/inner.mp3", "plain/in.mp3", "top.mp3"};
    const CPathList playlist{tree.Path(QStringLiteral("x.mp3")), tree.Path(QStringLiteral("plain")),
                             tree.Path(QStringLiteral("top.mp3"))};
    EXPECT_EQ(Walk(tree.Path(), playlist), (QStringList{"E .", "F top.mp3", "L ."}));
}

TEST(FolderWalker, HiddenFilesAndOddNamesAreFound)
{
    Tree tree{".hidden.mp3", "with space.mp3", "-dash.mp3", "quote'\".mp3", "周杰伦/晴天.mp3"};
    tree.Make(QStringLiteral("new\nline.mp3"));
    // Qt's own decoding would drop the mark and name a file that does not exist.
    const QString marked = QChar(0xFEFF) + QStringLiteral("marked.mp3");
    tree.Make(marked);
    const QStringList found = FoundUnder(tree.Path());
    // Five names from the list above plus the two made separately.
    EXPECT_EQ(found.size(), 7) << found.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(found.contains(marked));
    EXPECT_TRUE(found.contains(QStringLiteral("new\nline.mp3")));
    EXPECT_TRUE(found.contains(QStringLiteral("周杰伦/晴天.mp3")));
    EXPECT_TRUE(found.contains(QStringLiteral("quote'\".mp3")));
    // Each reported name must lead back to a file on disk, which a name altered in decoding would
    // not.
    for (const QString& f : found)
        EXPECT_TRUE(QFileInfo::exists(tree.Path(f))) << f.toStdString();
}

TEST(FolderWalker, NamesThatAreNotUtf8AreFoundByTheirOwnBytes)
{
    Tree tree{"good.mp3"};
    const QByteArray root = FileName::Encode(tree.Path());
    // GBK file names (青花瓷.mp3 in a folder 周杰伦), a stray 0xFF, and a GBK-named folder
    // whose name is itself a music name.
    const QByteArray gbkSong = "\xC7\xE0\xBB\xA8\xB4\xC9.mp3";
    const QByteArray gbkFolder = "\xD6\xDC\xBD\xDC\xC2\xD7";
    // Qt cannot name these entries, so the temporary folder could not remove them itself.
    const std::unique_ptr<const QByteArray, void (*)(const QByteArray*)> cleanUp(
        &root, [](const QByteArray* r) {
            // This runs when the test leaves its scope, a failed ASSERT included, and before the
            // tree declared earlier removes its folder. The error code keeps an entry that was
            // never made from raising an exception.
            for (const char* name : {"/\xD6\xDC\xBD\xDC\xC2\xD7", "/dir\xfe.mp3", "/bad\xff.mp3"}) {
                std::error_code error;
                std::filesystem::remove_all((*r + name).toStdString(), error);
            }
        });
    ASSERT_EQ(::mkdir((root + "/" + gbkFolder).constData(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/dir\xfe.mp3").constData(), 0755), 0);
    const QList<QByteArray> files{gbkFolder + "/" + gbkSong, "bad\xff.mp3", "dir\xfe.mp3/in.MP3"};
    for (const QByteArray& file : files) {
        const int fd = ::open((root + "/" + file).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0) << file.toStdString();
        ::close(fd);
    }

    QList<QByteArray> found;
    for (const QString& f : FoundUnder(tree.Path()))
        found << FileName::Encode(f);
    // The folder with a music name is reported itself and then its content, as for readable names.
    // The GBK folder sorts after "good.mp3".
    EXPECT_EQ(found, (QList<QByteArray>{"bad\xff.mp3", "dir\xfe.mp3", "dir\xfe.mp3/in.MP3",
                                        "good.mp3", gbkFolder + "/" + gbkSong}));
    // Encoding the reported name again must give the exact bytes on disk, or stat finds nothing.
    for (const QByteArray& f : found) {
        struct stat info;
        EXPECT_EQ(::stat((root + "/" + f).constData(), &info), 0) << f.toStdString();
    }
}

// The link loop.mp3 leads back to the root, so following it would walk the tree again from inside
// itself. It is reported once for its music name and not entered; alias has no music name and
// leaves no line.
TEST(FolderWalker, DirectoryLinksAreReportedButNotFollowed)
{
    Tree tree{"real/a.mp3"};
    ASSERT_EQ(::symlink(QFile::encodeName(tree.Path()).constData(),
                        QFile::encodeName(tree.Path(QStringLiteral("real/loop.mp3"))).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(tree.Path(QStringLiteral("real"))).constData(),
                        QFile::encodeName(tree.Path(QStringLiteral("alias"))).constData()),
              0);
    EXPECT_EQ(Walk(tree.Path()),
              (QStringList{"E .", "E real", "F real/a.mp3", "F real/loop.mp3", "L real", "L ."}));
}

// The enter and leave events stay paired even when there is nothing to read.
TEST(FolderWalker, MissingRootContributesNothing)
{
    Tree tree{};
    const QString gone = tree.Path(QStringLiteral("gone"));
    EXPECT_EQ(Walk(gone), (QStringList{"E .", "L ."}));
}

TEST(FolderWalker, UnreadableFolderContributesNothingAndTheWalkGoesOn)
{
    // Permission bits do not hold root back, so the folder would not be locked.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    Tree tree{"a/x.mp3", "b/locked.mp3", "c/y.mp3"};
    const QByteArray locked = QFile::encodeName(tree.Path(QStringLiteral("b")));
    // The mode is put back straight after the walk, since the temporary folder could not otherwise
    // empty b when it is removed.
    ASSERT_EQ(::chmod(locked.constData(), 0), 0);
    const QStringList found = FoundUnder(tree.Path());
    ::chmod(locked.constData(), 0755);
    EXPECT_EQ(found, (QStringList{"a/x.mp3", "c/y.mp3"}));
}

TEST(FolderWalker, FolderDeletedWhileTheWalkIsUnderWayContributesNothing)
{
    Tree tree{"a/x.mp3", "b/gone.mp3", "b/deeper/gone2.mp3", "c/y.mp3"};
    std::atomic<bool> stop{false};
    CFolderWalker walker(CPathList(), CPathIndex(), stop);
    Recorder recorder(tree.Path());
    walker.Walk(tree.Path(), [&](ScanEvent&& e) {
        // Folder b sorts after a, so it disappears before its turn comes.
        if (e.kind == Kind::EnterFolder && e.path.endsWith(QLatin1String("/a")))
            QDir(tree.Path(QStringLiteral("b"))).removeRecursively();
        recorder(std::move(e));
    });
    EXPECT_EQ(recorder.Found(), (QStringList{"a/x.mp3", "c/y.mp3"}));
    EXPECT_EQ(recorder.lines.last(), QStringLiteral("L ."));
}

TEST(FolderWalker, StopEndsTheWholeWalkAfterTheEntryInHand)
{
    Tree tree{"a/deep/1.mp3", "a/deep/2.mp3", "a/deep/3.mp3",
              "a/later.mp3",  "b/never.mp3",  "z.mp3"};
    std::atomic<bool> stop{false};
    CFolderWalker walker(CPathList(), CPathIndex(), stop);
    Recorder recorder(tree.Path());
    walker.Walk(tree.Path(), [&](ScanEvent&& e) {
        // The flag is set before 2.mp3 is recorded, so that event still appears, while 3.mp3,
        // later.mp3, b and z.mp3 do not.
        if (e.kind == Kind::Found && e.path.endsWith(QLatin1String("/2.mp3")))
            stop = true;
        recorder(std::move(e));
    });
    // Every open folder is left, innermost first; nothing else is reported after the stop.
    EXPECT_EQ(recorder.lines, (QStringList{"E .", "E a", "E a/deep", "F a/deep/1.mp3",
                                           "F a/deep/2.mp3", "L a/deep", "L a", "L ."}));
}

TEST(FolderWalker, DeepChainNeedsNoDeepStack)
{
    Tree tree{};
    QString relative;
    // The 400 levels add 800 characters to the path, well within the Linux limit of 4096.
    for (int i = 0; i < 400; ++i)
        relative += QStringLiteral("d/");
    tree.Make(relative + QStringLiteral("bottom.mp3"));
    const QStringList found = FoundUnder(tree.Path());
    EXPECT_EQ(found, QStringList{relative + QStringLiteral("bottom.mp3")});
}

} // namespace
