// Which files named from outside the window the player takes: local file: URIs and paths of
// existing, regular, readable music files (and, as paths, folders), by the bytes of their names.
#include "base/FileName.h"
#include "desktop/COpenableFiles.h"
#include "support/TempDirTest.h"

#include <QDir>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// One entry in the folder for each outcome the two checks must tell apart. Only the paths that
// tests compare again are kept as members; the other names are spelled out in the case tables.
class OpenableFilesTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        song = Write(QStringLiteral("song.mp3"), "ID3");
        Write(QStringLiteral("song.wav"), "RIFF");
        // An album image and a DSD file, as the sound menu hands them over.
        Write(QStringLiteral("album.WV"), "wvpk");
        Write(QStringLiteral("track.dsf"), "DSD ");
        Write(QStringLiteral("notes.txt"), "text");
        sheet = Write(QStringLiteral("Album.CUE"), "FILE \"song.wav\" WAVE\n");
        QDir(Dir()).mkdir(QStringLiteral("album"));
        const QByteArray dir = QFile::encodeName(Dir());
        // 青.mp3 in GBK: bytes that are no UTF-8.
        gbk = FileName::Decode(dir + "/\xC7\xE0.mp3");
        // close(-1) fails as well, so the one comparison with 0 covers both the open and the
        // close.
        ASSERT_EQ(::close(::open((dir + "/\xC7\xE0.mp3").constData(), O_CREAT | O_WRONLY, 0644)),
                  0);
        // A music name on something that is no regular file. Opening a pipe for reading waits
        // until a writer comes, so a check that simply opened it would hang here.
        ASSERT_EQ(::mkfifo((dir + "/pipe.mp3").constData(), 0644), 0);
        // The name ends in .mp3 and the target exists, so only a look at what the link leads to
        // can refuse it.
        std::filesystem::create_symlink("/dev/zero", (dir + "/zero.mp3").toStdString());
    }

    // The URI of a name in the folder, its bytes percent-encoded as given.
    QString Uri(const QByteArray& encodedName) const
    {
        // The name is appended after the folder has been encoded, so %C7%E0 reaches the check as
        // written; encoding the whole would turn it into %25C7%25E0.
        return QString::fromLatin1(FileName::ToUrl(Dir()).toEncoded() + '/' + encodedName);
    }

    COpenableFiles check;
    QString song;
    QString gbk;
    QString sheet;
};
} // namespace

TEST_F(OpenableFilesTest, UrisOfLocalMusicFilesAreTakenAndNothingElse)
{
    const QString dirPath = QString::fromLatin1(FileName::ToUrl(Dir()).toEncoded()).mid(7);
    const struct
    {
        QString uri;
        QString path; // empty: refused
    } cases[] = {
        {Uri("song.mp3"), song},
        {QStringLiteral("file://localhost") + dirPath + QStringLiteral("/song.mp3"), song},
        {QStringLiteral("FILE://LOCALHOST") + dirPath + QStringLiteral("/song.mp3"), song},
        {Uri("%C7%E0.mp3"), gbk},
        {Uri("song.wav%00.txt"), {}},
        {Uri("song.wav%00"), {}},
        // The file system would read notes.txt; the name says music.
        {Uri("notes.txt%00.mp3"), {}},
        {Uri("notes.txt"), {}},
        {Uri("missing.mp3"), {}},
        {Uri("album"), {}},
        {Uri("pipe.mp3"), {}},
        {Uri("zero.mp3"), {}},
        {Uri("song.mp3?x=1"), {}},
        {Uri("song.mp3#a"), {}},
        {QStringLiteral("file:///etc/shadow"), {}},
        {QStringLiteral("file:///etc/passwd"), {}},
        {QStringLiteral("file:///dev/zero"), {}},
        {QStringLiteral("file:///proc/self/mem"), {}},
        {QStringLiteral("file://otherhost") + dirPath + QStringLiteral("/song.mp3"), {}},
        {QStringLiteral("file://otherhost/etc/passwd"), {}},
        {QStringLiteral("file:song.mp3"), {}},
        {QStringLiteral("http://example.com/song.mp3"), {}},
        {QString(), {}},
        {QStringLiteral("song.mp3"), {}},
    };
    for (const auto& c : cases) {
        // All cases share the expectations below, so a failure needs the URI to tell which one it
        // was.
        SCOPED_TRACE(c.uri.toStdString());
        const IOpenCheck::Verdict verdict = check.CheckUri(c.uri);
        EXPECT_EQ(verdict.IsAccepted(), !c.path.isEmpty()) << verdict.refusal.toStdString();
        // A refused URI must also hand back no path, and the localhost spellings must give the
        // same plain path as the URI without a host.
        EXPECT_EQ(verdict.path, c.path);
    }
}

TEST_F(OpenableFilesTest, PathsOfMusicFilesAndFoldersAreTakenAndNothingElse)
{
    const QByteArray dir = QFile::encodeName(Dir());
    // The same folder is refused when it comes as a URI and taken when it comes as a path.
    const QString album = QDir(Dir()).filePath(QStringLiteral("album"));
    // The lengths 14 and 15 given with two of the names keep the bytes after the NUL. Without them
    // QByteArray would stop at the NUL, and the first would be the plain song.wav, which exists.
    const struct
    {
        QString path;
        bool taken;
    } cases[] = {
        {song, true},
        {gbk, true},
        // A sheet opens as its album's tracks.
        {sheet, true},
        {FileName::Decode(dir + "/album.WV"), true},
        {FileName::Decode(dir + "/track.dsf"), true},
        {album, true},
        {QStringLiteral("/"), true},
        {FileName::Decode(dir + "/notes.txt"), false},
        {FileName::Decode(dir + "/missing.mp3"), false},
        {FileName::Decode(dir + "/pipe.mp3"), false},
        {FileName::Decode(dir + "/zero.mp3"), false},
        {FileName::Decode(dir + QByteArray("/song.wav\0.txt", 14)), false},
        {FileName::Decode(dir + QByteArray("/notes.txt\0.mp3", 15)), false},
        {QStringLiteral("/etc/shadow"), false},
        {QStringLiteral("/dev/zero"), false},
        {QStringLiteral("/proc/self/mem"), false},
        {QStringLiteral("//otherhost/etc/passwd"), false},
        {QStringLiteral("song.mp3"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FileName::Encode(c.path).toStdString());
        const IOpenCheck::Verdict verdict = check.CheckPath(c.path);
        EXPECT_EQ(verdict.IsAccepted(), c.taken) << verdict.refusal.toStdString();
        // An accepted path comes back just as it was given, a refused one comes back empty.
        EXPECT_EQ(verdict.path, c.taken ? c.path : QString());
    }
}

TEST_F(OpenableFilesTest, AFileThatCannotBeReadIsRefused)
{
    // Root reads every file: then the look is made as nobody, as the player run by nobody would.
    const bool asNobody = ::geteuid() == 0;
    // Other users need search permission on the folder; without it song.wav could not be reached
    // either, and the last expectation would fail.
    ASSERT_EQ(::chmod(QFile::encodeName(Dir()).constData(), 0755), 0);
    // Mode 0600 shuts out everybody but root, the owner in that case. For an ordinary user, who
    // owns the file, the read bit must go from the owner as well, hence 0.
    ASSERT_EQ(::chmod(FileName::Encode(song).constData(), asNobody ? 0600 : 0), 0);
    if (asNobody) {
        // Only the effective user changes; the real one stays root, which allows the way back
        // below.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    // The verdicts are collected first and judged after the return to root, so that no failed
    // expectation leaves the process running as the other user.
    const IOpenCheck::Verdict asPath = check.CheckPath(song);
    const IOpenCheck::Verdict asUri = check.CheckUri(Uri("song.mp3"));
    const IOpenCheck::Verdict other =
        check.CheckPath(QDir(Dir()).filePath(QStringLiteral("song.wav")));
    if (asNobody) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(asPath.refusal, QStringLiteral("not readable"));
    EXPECT_EQ(asUri.refusal, QStringLiteral("not readable"));
    EXPECT_TRUE(other.IsAccepted()) << "a file anyone may read: " << other.refusal.toStdString();
}
