// Songs whose names are not UTF-8 (GBK names from Windows archives, a stray 0xFF) on disk: the
// player finds, shows, plays, remembers and deletes them by their own bytes.
#include "PlaylistWindowFixture.h"

#include "base/FileName.h"
#include "controls/CScrollStatic.h"
#include "desktop/CCommandLine.h"
#include "desktop/CPlaylistDropTarget.h"
#include "shell/FakeTrayIcon.h"
#include "support/TestMedia.h"

#include <QLineEdit>
#include <QMimeData>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// 周杰伦 and 青花瓷 in GBK; neither is valid UTF-8.
const QByteArray kGbkFolder = "\xD6\xDC\xBD\xDC\xC2\xD7";
// The bytes are spelled as hex escapes so the source file stays valid UTF-8. A hex escape runs on
// through every hex digit after it; here the dot ends the last one. A name whose next character is
// a digit or a to f would need the literal split in two.
const QByteArray kGbkSong = "\xC7\xE0\xBB\xA8\xB4\xC9.mp3";

// Asks the system with the raw bytes, so the answer does not depend on the FileName coding that
// these tests check. Any stat failure counts as absent.
bool ExistsBytes(const QByteArray& path)
{
    // The keyword is needed: stat is also a function, and the plain name would mean that one.
    struct stat info;
    return ::stat(path.constData(), &info) == 0;
}

// An unreadable file and an empty one both give an empty array, which is why SetUp asserts that
// the tones are not empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a copy of a real audio file (or a few bytes) under a name given as bytes.
bool WriteBytesNamed(const QByteArray& path, const QByteArray& content)
{
    // The bytes go to the system call as they are, without passing through a QString. O_CREAT
    // makes the file but not its folder, so the folder must exist first.
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure too.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    // close stands first in the condition so that the descriptor is released even when the write
    // failed.
    return ::close(fd) == 0 && written;
}

// Gives each test its own music folder with eleven files, nine of which a scan has to find. The
// disk is handled through the bytes in root, while the player is asked with the decoded strings
// that Held makes.
class FileNameBytes : public PlaylistWindowTest
{
protected:
    // Only the GBK song, the stray one and UPPER.MP3 hold real audio. The rest contain four
    // letters, so a scan that lists them has gone by the name alone. notes.txt and grape must stay
    // out; grape ends in "ape" but has no dot before it.
    void SetUp() override
    {
        tray = &fakeTray;
        ASSERT_TRUE(m_music.isValid());
        root = FileName::Encode(m_music.path());
        const QByteArray mp3 = ReadAll(TestMedia::Tone(QStringLiteral("mp3"), 1.0));
        const QByteArray wav = ReadAll(TestMedia::Tone(QStringLiteral("wav"), 1.0));
        ASSERT_FALSE(mp3.isEmpty());
        ASSERT_FALSE(wav.isEmpty());
        ASSERT_EQ(::mkdir((root + "/" + kGbkFolder).constData(), 0755), 0);
        ASSERT_TRUE(WriteBytesNamed(root + "/" + kGbkFolder + "/" + kGbkSong, mp3));
        ASSERT_TRUE(WriteBytesNamed(root + "/stray\xFF.wav", wav));
        ASSERT_TRUE(WriteBytesNamed(root + "/UPPER.MP3", mp3));
        for (const char* other : {"lossless.flac", "vorbis.OGG", "voice.opus", "aac.M4A",
                                  "monkey.ape", "raw.aac", "notes.txt", "grape"})
            ASSERT_TRUE(WriteBytesNamed(root + "/" + other, "tune"));
    }

    void TearDown() override
    {
        // The window still talks to the tray when it closes; the tray goes with this fixture.
        dlg.reset();
        // Qt cannot name these files, so it could not remove them.
        std::error_code error;
        // The error_code overload reports a failure instead of throwing out of TearDown.
        std::filesystem::remove_all(root.toStdString(), error);
    }

    // Queues the answer for the folder dialog before opening it, then keeps the event loop turning
    // until the worker is done, up to 30 seconds. A plain sleep would not let the posted results
    // reach the list.
    void ScanMusic()
    {
        prompts.foldersToChoose.push_back(m_music.path());
        dlg->OnAddFolder();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !dlg->Player().IsScanRunning(); }, 30000));
    }

    // Turns a name relative to root into the string the player keeps for that file. Paths are
    // compared in this form, not in the readable one.
    QString Held(const QByteArray& relative) const
    {
        return FileName::Decode(root + "/" + relative);
    }

    // Gives -1 for a path not in the list. The result serves as a view row only while no filter is
    // set, since a filter renumbers the rows.
    int RowOf(const QString& path) const { return int(dlg->Player().Paths().indexOf(path)); }

    // Reads the view's own model, so row counts the visible rows and the text is what the user
    // sees.
    QString Shown(int row, int column) const
    {
        return Seam(*dlg).m_listSongs->model()->index(row, column).data().toString();
    }

    QByteArray root;
    FakeTrayIcon fakeTray;
    QTemporaryDir m_music;
};

TEST_F(FileNameBytes, ScanFindsEveryMusicNameWhateverItsBytesAndCase)
{
    Start();
    ScanMusic();
    QList<QByteArray> found;
    // Encoded back, so the comparison is between bytes and a name altered on the way in would not
    // match.
    for (const QString& path : std::as_const(dlg->Player().Paths()))
        found << FileName::Encode(path);
    // Both sides are sorted: the test checks which names are found and that none comes twice, not
    // their order.
    std::sort(found.begin(), found.end());
    QList<QByteArray> expected;
    for (const QByteArray& name :
         {QByteArray("UPPER.MP3"), QByteArray("aac.M4A"), QByteArray("lossless.flac"),
          QByteArray("monkey.ape"), QByteArray("raw.aac"), QByteArray("stray\xFF.wav"),
          QByteArray("voice.opus"), QByteArray("vorbis.OGG"), kGbkFolder + "/" + kGbkSong})
        expected << root + "/" + name;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    for (const QByteArray& path : found)
        EXPECT_TRUE(ExistsBytes(path)) << path.toStdString();
}

TEST_F(FileNameBytes, ListShowsGbkNamesReadablyAndTheFilterFindsThem)
{
    Start();
    ScanMusic();
    const QString song = Held(kGbkFolder + "/" + kGbkSong);
    const int row = RowOf(song);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Shown(row, CPlaylistModel::ColumnName), QStringLiteral("青花瓷.mp3"));
    // The folder is held as GBK bytes as well, so each part of the path has to become readable.
    EXPECT_EQ(Shown(row, CPlaylistModel::ColumnPath),
              m_music.path() + QStringLiteral("/周杰伦/青花瓷.mp3"));
    // A byte that is no character in either encoding shows as a replacement mark, never as a
    // lone surrogate the font cannot draw.
    const int stray = RowOf(Held("stray\xFF.wav"));
    ASSERT_GE(stray, 0);
    EXPECT_EQ(Shown(stray, CPlaylistModel::ColumnName), QStringLiteral("stray\uFFFD.wav"));

    // The filter is typed as readable text and has to match the name as shown, not as held.
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("青花"));
    ASSERT_EQ(Seam(*dlg).m_listSongs->model()->rowCount(), 1);
    EXPECT_EQ(Shown(0, CPlaylistModel::ColumnName), QStringLiteral("青花瓷.mp3"));
    // The slash makes this match the folder part, which shows that the filter looks at the path
    // and not just the name.
    Seam(*dlg).m_filterEdit->setText(QStringLiteral("周杰伦/"));
    EXPECT_EQ(Seam(*dlg).m_listSongs->model()->rowCount(), 1);
    // Double-clicking the filtered row plays the file its bytes name.
    Seam(*dlg).m_listSongs->setCurrentIndex(Seam(*dlg).m_listSongs->model()->index(0, 0));
    dlg->OnDblclkSongList();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(dlg->Player().Device().GetPath(), song);
}

TEST_F(FileNameBytes, SongsPlayAndTheirNamesAreReadableWhilePlaying)
{
    Start();
    for (const QString& song : {Held(kGbkFolder + "/" + kGbkSong), Held("stray\xFF.wav")}) {
        ASSERT_TRUE(dlg->Player().OpenSong(song))
            << (prompts.messages.empty() ? std::string()
                                         : prompts.messages.back().text.toStdString());
        dlg->Player().PlayCurrent();
        // The tones last 1.0 second, about 1000 ms; the limit of 900 leaves room for a length that
        // is not exact.
        EXPECT_GT(dlg->Player().Device().GetStatus(CMci::MCI_STATUS_LENGTH), 900u);
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return dlg->Player().Device().GetStatus(CMci::MCI_STATUS_POSITION) > 0; },
            5000));
        EXPECT_EQ(Seam(*dlg).m_titleLabel->Text(), FileName::Display(song));
        // 0xDCC7 is 0xDC00 plus 0xC7, the first byte of the GBK song: the lone surrogate that must
        // not reach the label.
        EXPECT_FALSE(Seam(*dlg).m_titleLabel->Text().contains(QChar(0xDCC7)));
    }
    // The stray song was the last one in the loop, so its title is the one left standing.
    EXPECT_EQ(Seam(*dlg).m_titleLabel->Text(), m_music.path() + QStringLiteral("/stray\uFFFD.wav"));
    Seam(*dlg).m_settings.bAnimated = true;
    dlg->AnimateTray();
    ASSERT_FALSE(fakeTray.calls.empty());
    EXPECT_EQ(fakeTray.calls.back().tip, m_music.path() + QStringLiteral("/stray\uFFFD.wav"));
}

TEST_F(FileNameBytes, MissingGbkSongIsReportedReadably)
{
    Start();
    // SetUp makes the folder but no file of this name, so only the song is missing.
    const QString gone = Held(kGbkFolder + "/\xC3\xBB\xD3\xD0.mp3"); // 没有.mp3
    EXPECT_FALSE(dlg->Player().OpenSong(gone));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("文件“%1/周杰伦/没有.mp3”不存在。").arg(m_music.path()));
}

TEST_F(FileNameBytes, PlaylistAndLastSongKeepTheBytesAcrossRestarts)
{
    Start();
    ScanMusic();
    const QStringList scanned = dlg->Player().Paths().ToStrings();
    const QString song = Held(kGbkFolder + "/" + kGbkSong);
    ASSERT_TRUE(dlg->Player().OpenSong(song));
    dlg->Player().PlayCurrent();
    // Closing the window writes the playlist and the settings, so the files can be read only after
    // this.
    dlg.reset();

    const QByteArray saved = ReadAll(ProgramFile(QStringLiteral("Default.xpl")));
    EXPECT_TRUE(saved.contains(root + "/" + kGbkFolder + "/" + kGbkSong));
    EXPECT_TRUE(saved.contains(root + "/stray\xFF.wav"));
    // These three bytes are U+FFFD in UTF-8. Finding them would mean that the display text was
    // saved and the original byte lost.
    EXPECT_FALSE(saved.contains("\xEF\xBF\xBD"));
    // The newline at the end makes sure that nothing follows the name on its line.
    EXPECT_TRUE(ReadAll(ProgramFile(QStringLiteral("lanxiu.ini")))
                    .contains("LastSong=" + root + "/" + kGbkFolder + "/" + kGbkSong + "\n"));

    // Loaded and saved again: the same bytes.
    Start();
    EXPECT_EQ(dlg->Player().Paths(), scanned);
    EXPECT_EQ(dlg->Player().LastSong(), song);
    dlg.reset();
    EXPECT_EQ(ReadAll(ProgramFile(QStringLiteral("Default.xpl"))), saved);
}

TEST_F(FileNameBytes, DeleteRemovesTheFileItsBytesName)
{
    Start();
    ScanMusic();
    const QByteArray strayBytes = root + "/stray\xFF.wav";
    const int row = RowOf(FileName::Decode(strayBytes));
    ASSERT_GE(row, 0);
    Seam(*dlg).m_listSongs->setCurrentIndex(Seam(*dlg).m_listSongs->model()->index(row, 0));
    // Answers the confirmation in advance, as OnDeleteFile asks before it returns.
    prompts.yesNoAnswer = true;
    dlg->OnDeleteFile();
    EXPECT_FALSE(ExistsBytes(strayBytes));
    EXPECT_TRUE(ExistsBytes(root + "/" + kGbkFolder + "/" + kGbkSong));
    EXPECT_EQ(RowOf(FileName::Decode(strayBytes)), -1);

    // The list check keeps a GBK song that is there and drops the one deleted behind its back.
    const QByteArray gbk = root + "/" + kGbkFolder + "/" + kGbkSong;
    // The file is gone by now, yet the append succeeds: it looks for duplicates in the list, not
    // for the file on disk. That gives RemoveMissingEntries a dead entry to drop.
    ASSERT_TRUE(dlg->Player().AppendIfNew(FileName::Decode(strayBytes)));
    dlg->FillList(dlg->Player().Paths());
    dlg->RemoveMissingEntries();
    EXPECT_EQ(RowOf(FileName::Decode(strayBytes)), -1);
    EXPECT_GE(RowOf(FileName::Decode(gbk)), 0);
}

TEST_F(FileNameBytes, OpenFileLocationNamesTheFileByItsBytes)
{
    Start();
    ScanMusic();
    const QString song = Held(kGbkFolder + "/" + kGbkSong);
    Seam(*dlg).m_listSongs->setCurrentIndex(Seam(*dlg).m_listSongs->model()->index(RowOf(song), 0));
    dlg->OnOpenFileLocation();
    ASSERT_EQ(files.shown.size(), 1);
    // Compared as bytes, since a readable path would name no file on disk.
    EXPECT_EQ(FileName::Encode(files.shown[0]), root + "/" + kGbkFolder + "/" + kGbkSong);
}

// Needs no window: both classes turn their input into paths by themselves.
TEST_F(FileNameBytes, DroppedAndCommandLineNamesArriveAsTheirBytes)
{
    const QByteArray song = root + "/" + kGbkFolder + "/" + kGbkSong;
    // What a file manager puts on the clipboard: the bytes percent-encoded.
    QMimeData mime;
    // The slashes are kept and the other special bytes become escapes, so 0xD6 is written as %D6.
    // Each line of a uri-list ends in CR LF.
    mime.setData(QStringLiteral("text/uri-list"), "file://" + song.toPercentEncoding("/") + "\r\n");
    EXPECT_EQ(CPlaylistDropTarget::LocalPaths(&mime), QStringList{FileName::Decode(song)});

    // "Open with" gives a plain path or a URL; a relative one resolves in a GBK-named folder.
    const QString working = FileName::Decode(root + "/" + kGbkFolder);
    // The first argument is the program name and gives no path, so four arguments make three
    // paths.
    const QStringList arguments{QStringLiteral("sonvira"), FileName::Decode(song),
                                QString::fromLatin1("file://" + song.toPercentEncoding("/")),
                                FileName::Decode(kGbkSong)};
    EXPECT_EQ(CCommandLine(arguments, working).Paths(), QStringList(3, FileName::Decode(song)));
}

} // namespace
