// A folder listed on its names' bytes: names that are not UTF-8 come back whole, hidden names
// are left out, and a link counts as what it leads to.
#include "platform/CFolderListing.h"

#include "base/FileName.h"
#include "support/TempDirTest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace
{
class FolderListingTest : public TempDirTest
{
protected:
    // Only the folder is encoded; name is appended untouched, so a test can use bytes that are no
    // UTF-8.
    QByteArray Path(const QByteArray& name) const { return FileName::Encode(Dir()) + '/' + name; }

    void MakeFile(const QByteArray& name) const
    {
        const int fd = ::open(Path(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << name.toStdString();
        ::close(fd);
    }
};
} // namespace

TEST_F(FolderListingTest, NamesComeBackAsTheirBytesAndLinksAsWhatTheyLeadTo)
{
    MakeFile("\xb0\xae\xc4\xe3.mp3");
    MakeFile(".hidden.mp3");
    MakeFile("plain.wav");
    ASSERT_EQ(::mkdir(Path("\xd2\xf4\xc0\xd6").constData(), 0755), 0);
    // The targets are relative, so the system looks them up from the folder that holds the link,
    // not from the test's working directory.
    ASSERT_EQ(::symlink("\xd2\xf4\xc0\xd6", Path("to-folder").constData()), 0);
    ASSERT_EQ(::symlink("plain.wav", Path("to-file").constData()), 0);
    ASSERT_EQ(::symlink("nowhere", Path("dangling").constData()), 0);

    const CFolderListing::Result listing = CFolderListing::Read(Dir(), std::chrono::seconds(10));
    ASSERT_EQ(listing.outcome, CFolderListing::Outcome::Listed);
    // Keyed by bytes and sorted by the map, so the check does not depend on the order in which the
    // folder is read.
    std::map<QByteArray, bool> found;
    for (const FolderEntry& entry : listing.entries)
        found[FileName::Encode(entry.name)] = entry.isFolder;
    // Seven names were made and six are expected, as .hidden.mp3 is left out. A link that leads
    // nowhere is still listed, as something that is not a folder.
    const std::map<QByteArray, bool> expected = {
        {"\xb0\xae\xc4\xe3.mp3", false},
        {"plain.wav", false},
        {"\xd2\xf4\xc0\xd6", true},
        {"to-folder", true},
        {"to-file", false},
        {"dangling", false},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(FolderListingTest, AFolderThatCannotBeListedSaysSo)
{
    MakeFile("file.mp3");
    // One name does not exist and the other is a plain file. Both must give Unreadable, so that a
    // caller can tell them from an empty folder.
    for (const QByteArray& name : {QByteArray("missing"), QByteArray("file.mp3")}) {
        SCOPED_TRACE(name.toStdString());
        const CFolderListing::Result listing =
            CFolderListing::Read(FileName::Decode(Path(name)), std::chrono::seconds(10));
        EXPECT_EQ(listing.outcome, CFolderListing::Outcome::Unreadable);
        EXPECT_TRUE(listing.entries.empty());
    }
}

TEST(FolderPaths, JoinAndParentKeepOneSeparatorAndStopAtTheRoot)
{
    // The root already ends in a separator, so joining must give /a and not //a, while /m gets one
    // added.
    EXPECT_EQ(CFolderListing::Join(QStringLiteral("/"), QStringLiteral("a")), QStringLiteral("/a"));
    EXPECT_EQ(CFolderListing::Join(QStringLiteral("/m"), QStringLiteral("a")),
              QStringLiteral("/m/a"));
    // The root is its own parent, so a walk upwards ends there and not at an empty path.
    const struct
    {
        const char* path;
        const char* parent;
    } cases[] = {{"/m/a", "/m"}, {"/m", "/"}, {"/", "/"}};
    for (const auto& c : cases)
        EXPECT_EQ(CFolderListing::Parent(QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.parent))
            << c.path;
}
