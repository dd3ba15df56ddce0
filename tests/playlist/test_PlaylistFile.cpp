/*
 * Pins down the playlist format: a signed little-endian 32-bit count, then one length-prefixed
 * record per path. Tables of bytes run through Decode and Encode in memory, covering what is
 * written, what is merely accepted and what counts as damage. The fixture then repeats the
 * important cases through Save, Load and KeepBackup in a temporary folder. Status separates a
 * complete read from a damaged or missing file, and a damaged read still returns the paths
 * completed before the break.
 */
#include "playlist/CPlaylistFile.h"

#include "base/FileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <unistd.h>

namespace
{

using Status = CPlaylistFile::Status;

// UTF-16 units as written, lone surrogates included.
QString Units(std::u16string_view units)
{
    // The length is passed explicitly and the units are copied without conversion, so a lone
    // surrogate reaches the test unchanged.
    return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
}

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex); // spaces between bytes are skipped
}

QString PathOfLength(int bytes)
{
    // Each 'p' takes one byte in UTF-8, so the number of characters is also the record length that
    // selects the prefix.
    return QString(bytes, QLatin1Char('p'));
}

QByteArray PathBytes(int bytes)
{
    return QByteArray(bytes, 'p');
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // EXPECT is used because an ASSERT macro returns without a value and so cannot stand in a
    // function that returns one. After a failed open the caller goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT here leaves only this helper; the calling test carries on. The file is
    // flushed and closed when the function returns, so callers can read it straight away.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// ---------------------------------------------------------------------------------------------
// What the writer produces, byte for byte; every one of these also reads back unchanged.

struct WrittenCase
{
    const char* name;
    QStringList paths;
    QByteArray bytes;
};

std::vector<WrittenCase> WrittenCases()
{
    // A length up to 254 fits in one byte, since FF announces a longer form. FF plus two bytes
    // reaches only 65533: the value 65534 would be stored as FE FF, which marks a UTF-16 record,
    // and FF FF announces a four-byte length. That is why 65534 is written as FF FFFF FEFF0000.
    return {
        {"empty list", {}, Hex("00000000")},
        {"one 8-byte path",
         {QStringLiteral("C:\\a.mp3")},
         Hex("01000000 08 43 3A 5C 61 2E 6D 70 33")},
        {"empty path", {QString()}, Hex("01000000 00")},
        {"two paths in order",
         {QStringLiteral("/b"), QStringLiteral("/a")},
         Hex("02000000 02 2F62 02 2F61")},
        {"duplicates kept",
         {QStringLiteral("/a"), QStringLiteral("/a")},
         Hex("02000000 02 2F61 02 2F61")},
        {"non-ASCII path as its UTF-8 bytes",
         {QString::fromUtf8("/音.mp3")},
         Hex("01000000 08 2F E99FB3 2E6D7033")},
        {"254 bytes: one-byte prefix", {PathOfLength(254)}, Hex("01000000 FE") + PathBytes(254)},
        {"255 bytes: three-byte prefix",
         {PathOfLength(255)},
         Hex("01000000 FF FF00") + PathBytes(255)},
        {"65533 bytes: largest three-byte prefix",
         {PathOfLength(65533)},
         Hex("01000000 FF FDFF") + PathBytes(65533)},
        {"65534 bytes: seven-byte prefix",
         {PathOfLength(65534)},
         Hex("01000000 FF FFFF FEFF0000") + PathBytes(65534)},
        {"70000 bytes: seven-byte prefix",
         {PathOfLength(70000)},
         Hex("01000000 FF FFFF 70110100") + PathBytes(70000)},
    };
}

TEST(PlaylistFileTest, EncodesEveryLengthWithItsShortestPrefixAndReadsItBack)
{
    for (const auto& c : WrittenCases()) {
        SCOPED_TRACE(c.name);
        // Both sides are compared as spaced hex, so a mismatch shows the differing bytes in
        // readable form.
        EXPECT_EQ(CPlaylistFile::Encode(c.paths).toHex(' '), c.bytes.toHex(' '));
        // Decoding starts from the table's bytes and not from Encode's output, so an error shared
        // by both directions cannot cancel itself out.
        const auto read = CPlaylistFile::Decode(c.bytes);
        EXPECT_EQ(read.status, Status::Ok);
        EXPECT_EQ(read.paths, c.paths);
    }
}

// ---------------------------------------------------------------------------------------------
// Forms the writer never produces but the reader accepts; they are written back in short form.

struct ReadCase
{
    const char* name;
    QByteArray bytes;
    QStringList paths;
    // What Encode makes of the paths just read. It differs from the input bytes where the input
    // used a longer prefix, UTF-16 text, a negative count or trailing bytes.
    QByteArray writtenBack;
};

std::vector<ReadCase> ReadCases()
{
    const QByteArray oneShortPath = Hex("01000000 08 43 3A 5C 61 2E 6D 70 33");
    // A UTF-16 record is FF FEFF, then a second prefix that counts units, not bytes. In FF FEFF 02
    // 6100 346C the 02 covers four bytes, the units 0061 and 6C34, which are written back as the
    // four UTF-8 bytes 61 E6B0B4. Bytes that are not valid UTF-8, such as GBK names, must come
    // back exactly as they were, or the path would no longer name the same file.
    return {
        {"three-byte prefix for a short path",
         Hex("01000000 FF 0800 43 3A 5C 61 2E 6D 70 33"),
         {QStringLiteral("C:\\a.mp3")},
         oneShortPath},
        {"seven-byte prefix for a short path",
         Hex("01000000 FF FFFF 08000000 43 3A 5C 61 2E 6D 70 33"),
         {QStringLiteral("C:\\a.mp3")},
         oneShortPath},
        {"UTF-16 record",
         Hex("01000000 FF FEFF 02 6100 346C"),
         {QString::fromUtf8("a水")},
         Hex("01000000 04 61 E6B0B4")},
        {"UTF-16 record with a three-byte second prefix",
         Hex("01000000 FF FEFF FF 0200 2F00 6100"),
         {QStringLiteral("/a")},
         Hex("01000000 02 2F61")},
        {"UTF-16 record with a seven-byte second prefix",
         Hex("01000000 FF FEFF FF FFFF 02000000 2F00 6100"),
         {QStringLiteral("/a")},
         Hex("01000000 02 2F61")},
        {"path beginning with a byte-order mark",
         Hex("01000000 05 EFBBBF 2F61"),
         {QChar(0xFEFF) + QStringLiteral("/a")},
         Hex("01000000 05 EFBBBF 2F61")},
        {"GBK path (青花瓷.mp3), not UTF-8",
         Hex("01000000 0A C7E0BBA8B4C9 2E6D7033"),
         {FileName::Decode("\xC7\xE0\xBB\xA8\xB4\xC9.mp3")},
         Hex("01000000 0A C7E0BBA8B4C9 2E6D7033")},
        {"path with a stray FF byte",
         Hex("01000000 04 2F61FF62"),
         {FileName::Decode("/a\xFF"
                           "b")},
         Hex("01000000 04 2F61FF62")},
        // A lone half names no file; it keeps bytes of its own so it stays apart from others.
        {"UTF-16 record with a lone surrogate",
         Hex("01000000 FF FEFF 01 00D8"),
         {Units(u"\xD800")},
         Hex("01000000 03 EDA080")},
        {"empty UTF-16 record", Hex("01000000 FF FEFF 00"), {QString()}, Hex("01000000 00")},
        {"negative count reads nothing", Hex("FFFFFFFF 02 2F61"), {}, Hex("00000000")},
        {"bytes after the last record are ignored",
         Hex("01000000 02 2F61 DEADBEEF"),
         {QStringLiteral("/a")},
         Hex("01000000 02 2F61")},
    };
}

TEST(PlaylistFileTest, ReadsLongerAndWideFormsAndWritesThemBackShort)
{
    for (const auto& c : ReadCases()) {
        SCOPED_TRACE(c.name);
        const auto read = CPlaylistFile::Decode(c.bytes);
        EXPECT_EQ(read.status, Status::Ok);
        EXPECT_EQ(read.paths, c.paths);
        // Encoding the decoded list, not the expected one, also proves that undecodable bytes
        // survived inside the strings.
        EXPECT_EQ(CPlaylistFile::Encode(read.paths).toHex(' '), c.writtenBack.toHex(' '));
    }
}

// ---------------------------------------------------------------------------------------------
// Damaged files: the complete paths before the damage are kept, nothing is made up.

struct DamagedCase
{
    const char* name;
    QByteArray bytes;
    // The paths whose records were complete before the break; a partly read path is not included.
    QStringList kept;
};

std::vector<DamagedCase> DamagedCases()
{
    // Each row breaks off at a different step: in the count, in a prefix, in the text, or between
    // the UTF-16 mark and its second prefix. The huge lengths check that a claimed size is
    // compared with the bytes left: FFFFFFFF claims 4294967295 bytes where only two follow.
    return {
        // A file of zero length holds no count, so it is not a saved empty list (which has four
        // bytes): it is reported like any other file that ends too early.
        {"zero-byte file", QByteArray(), {}},
        {"count cut short", Hex("010000"), {}},
        {"count with no records", Hex("01000000"), {}},
        {"second record missing", Hex("02000000 02 2F61"), {QStringLiteral("/a")}},
        {"count 2^31-1 with two records",
         Hex("FFFFFF7F 02 2F61 02 2F62"),
         {QStringLiteral("/a"), QStringLiteral("/b")}},
        {"path bytes cut short", Hex("02000000 02 2F61 05 2F62"), {QStringLiteral("/a")}},
        {"three-byte prefix cut short", Hex("02000000 02 2F61 FF 08"), {QStringLiteral("/a")}},
        {"seven-byte prefix cut short",
         Hex("02000000 02 2F61 FF FFFF 0800"),
         {QStringLiteral("/a")}},
        {"record claiming 65534 bytes at the end",
         Hex("02000000 02 2F61 FF FFFF FEFF0000 2F62"),
         {QStringLiteral("/a")}},
        {"record claiming 4 GiB at the end",
         Hex("02000000 02 2F61 FF FFFF FFFFFFFF 2F62"),
         {QStringLiteral("/a")}},
        {"UTF-16 text cut short",
         Hex("02000000 02 2F61 FF FEFF 02 2F00 62"),
         {QStringLiteral("/a")}},
        {"UTF-16 length past the end",
         Hex("02000000 02 2F61 FF FEFF FF FFFF FFFFFFFF 2F00"),
         {QStringLiteral("/a")}},
        {"UTF-16 second prefix missing", Hex("01000000 FF FEFF"), {}},
    };
}

TEST(PlaylistFileTest, DamagedFileKeepsTheCompletePathsReadBeforeTheDamage)
{
    for (const auto& c : DamagedCases()) {
        SCOPED_TRACE(c.name);
        const auto read = CPlaylistFile::Decode(c.bytes);
        // Damage is reported even when some paths were kept, so a caller can tell a shortened list
        // from a complete one.
        EXPECT_EQ(read.status, Status::Damaged);
        EXPECT_EQ(read.paths, c.kept);
    }
}

TEST(PlaylistFileTest, CountTheFileCannotHoldIsNotTakenAsTheSizeToAllocate)
{
    // 50 million entries would be over a gigabyte of list; the file has room for two.
    const auto read = CPlaylistFile::Decode(Hex("80F0FA02 02 2F61 02 2F62"));
    // The count 80F0FA02 is 0x02FAF080, or 50,000,000, but only six bytes follow it.
    EXPECT_EQ(read.status, Status::Damaged);
    EXPECT_EQ(read.paths, (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    // The capacity shows whether space was reserved from the claimed count; the contents alone
    // would look right either way.
    EXPECT_LT(read.paths.capacity(), 1000);
}

TEST(PlaylistFileTest, FileCutAtAnyByteKeepsExactlyTheRecordsBeforeTheCut)
{
    // The paths cover the one-, three- and seven-byte prefixes, multi-byte text and an empty path.
    // Their records end at 17, 320, 336, 337 and 65878, so a cut at 336 keeps three paths and a
    // cut at 337 also keeps the empty one.
    const QStringList paths = {QStringLiteral("/music/a.mp3"), PathOfLength(300),
                               QString::fromUtf8("/音乐/歌.wma"), QString(), PathOfLength(65534)};
    const QByteArray whole = CPlaylistFile::Encode(paths);
    // Where each record ends in the file, to know which ones a cut leaves complete.
    std::vector<qsizetype> recordEnds;
    // The count takes four bytes whatever its value, so encoding the first i paths gives the exact
    // offset where record i ends in the whole file.
    for (qsizetype i = 1; i <= paths.size(); ++i)
        recordEnds.push_back(CPlaylistFile::Encode(paths.mid(0, i)).size());

    // The loop stops one byte short of the full size, so at least the last record is incomplete
    // and each cut must be reported as Damaged.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const auto read = CPlaylistFile::Decode(whole.left(cut));
        // A record that ends exactly at the cut is complete, hence e <= cut.
        const auto complete =
            std::count_if(recordEnds.begin(), recordEnds.end(), [&](auto e) { return e <= cut; });
        ASSERT_EQ(read.status, Status::Damaged) << "cut at " << cut;
        ASSERT_EQ(read.paths, paths.mid(0, complete)) << "cut at " << cut;
    }
    EXPECT_EQ(CPlaylistFile::Decode(whole).paths, paths);
}

TEST(PlaylistFileTest, RandomBytesNeverYieldMorePathsThanTheCountOrTheFileAllows)
{
    // The fixed seed repeats the same bytes on each run, so a failure can be reproduced.
    std::mt19937 random(20240517);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes(std::uniform_int_distribution<int>(0, 48)(random), Qt::Uninitialized);
        for (auto& b : bytes)
            b = char(random());
        // A small count half of the time, so that records get read at all.
        if (bytes.size() >= 4 && round % 2 == 0)
            bytes[0] = char(random() % 8), bytes[1] = bytes[2] = bytes[3] = 0;

        const auto read = CPlaylistFile::Decode(bytes);
        // Fewer than four bytes hold no count; -1 stands in for it, and the checks below then
        // demand an empty list.
        const qint64 count =
            bytes.size() >= 4 ? qFromLittleEndian<qint32>(bytes.constData()) : qint64(-1);
        // Even an empty path needs a one-byte prefix, so the bytes after the count limit the
        // number of paths: a 10-byte input can hold at most six.
        ASSERT_LE(read.paths.size(), std::max<qsizetype>(bytes.size() - 4, 0));
        ASSERT_LE(read.paths.size(), std::max<qint64>(count, 0));
        // Ok means that every counted record was read, or none for a negative count. Otherwise at
        // least one record must be lacking, so the list is strictly shorter than the count.
        if (read.status == Status::Ok)
            ASSERT_EQ(read.paths.size(), std::max<qint64>(count, 0));
        else
            ASSERT_LT(read.paths.size(), count < 0 ? 1 : count);
    }
}

// ---------------------------------------------------------------------------------------------
// Files on disk.

class PlaylistFileOnDiskTest : public ::testing::Test
{
protected:
    QString FilePath() const { return m_dir.filePath(QStringLiteral("Default.xpl")); }

    // Each test gets its own fixture object and so a fresh, empty folder, which is deleted with
    // its contents when the test ends.
    QTemporaryDir m_dir;
};

TEST_F(PlaylistFileOnDiskTest, SavedListLoadsBackUnchanged)
{
    // The list holds a duplicate and a path whose name says the file is gone; neither may be
    // dropped, merged or reordered by saving and loading.
    const QStringList paths = {QString::fromUtf8("/home/用户/音乐/歌曲 01.mp3"),
                               QString::fromUtf8("/tmp/Ünïcödé/ß.wav"), QStringLiteral("/a.wma"),
                               QStringLiteral("/gone/but/kept.mp3"), QStringLiteral("/a.wma")};
    ASSERT_TRUE(CPlaylistFile::Save(FilePath(), paths));
    EXPECT_EQ(ReadAll(FilePath()), CPlaylistFile::Encode(paths));

    const auto read = CPlaylistFile::Load(FilePath());
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_EQ(read.paths, paths);
}

TEST_F(PlaylistFileOnDiskTest, EmptyListIsSavedAsFourZeroBytes)
{
    ASSERT_TRUE(CPlaylistFile::Save(FilePath(), {}));
    EXPECT_EQ(ReadAll(FilePath()), Hex("00000000"));
    const auto read = CPlaylistFile::Load(FilePath());
    EXPECT_EQ(read.status, Status::Ok);
    EXPECT_TRUE(read.paths.isEmpty());
}

TEST_F(PlaylistFileOnDiskTest, SaveReplacesALongerOldFileCompletely)
{
    // The first file takes 4 + 2 * 1003 = 2010 bytes and the second only 7. The reader ignores
    // bytes after the last record, so loading would not reveal leftovers; only the comparison of
    // raw bytes does.
    ASSERT_TRUE(CPlaylistFile::Save(FilePath(), {PathOfLength(1000), PathOfLength(1000)}));
    ASSERT_TRUE(CPlaylistFile::Save(FilePath(), {QStringLiteral("/a")}));
    EXPECT_EQ(ReadAll(FilePath()), Hex("01000000 02 2F61"));
}

TEST_F(PlaylistFileOnDiskTest, MissingFileIsAnEmptyListToldApartFromDamage)
{
    const auto missing = CPlaylistFile::Load(FilePath());
    EXPECT_EQ(missing.status, Status::Missing);
    EXPECT_TRUE(missing.paths.isEmpty());

    // A file that exists but is empty lacks even the count, so it is Damaged, whereas a saved
    // empty list has four bytes and loads as Ok.
    WriteAll(FilePath(), QByteArray());
    EXPECT_EQ(CPlaylistFile::Load(FilePath()).status, Status::Damaged);
}

TEST_F(PlaylistFileOnDiskTest, SaveFailsWhenTheFolderCannotHoldTheFile)
{
    // An ordinary file takes the place of the parent folder, so the save fails for root as well,
    // unlike a test based on permissions.
    const QString blocker = m_dir.filePath(QStringLiteral("not-a-folder"));
    WriteAll(blocker, "x");
    EXPECT_FALSE(CPlaylistFile::Save(blocker + QStringLiteral("/Default.xpl"), {"/a"}));
    EXPECT_EQ(ReadAll(blocker), QByteArray("x"));
}

TEST_F(PlaylistFileOnDiskTest, FailedSaveInReadOnlyFolderKeepsThePreviousFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind root";
    const QByteArray previous = CPlaylistFile::Encode({QStringLiteral("/old.mp3")});
    WriteAll(FilePath(), previous);
    // Without write permission on the folder no file can be created or renamed in it, yet the old
    // file itself stays writable. Writing straight into the old file would therefore succeed, and
    // the expected failure rules that out.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);

    EXPECT_FALSE(CPlaylistFile::Save(FilePath(), {QStringLiteral("/new.mp3")}));

    // Write permission has to come back before the test ends, or the temporary folder could not be
    // emptied and removed. The check above is an EXPECT, so this line is reached even if it fails.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadAll(FilePath()), previous);
    // The old playlist must be the only file listed, with no partly written one left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"Default.xpl"});
}

TEST_F(PlaylistFileOnDiskTest, BackupKeepsTheDamagedBytesAndReplacesAnOlderBackup)
{
    // The count claims five records, but only "/a" is complete and a lone FF follows. Saving the
    // decoded list would lose that tail, so the backup has to hold the raw bytes.
    const QByteArray damaged = Hex("05000000 02 2F61 FF");
    WriteAll(FilePath(), damaged);
    // A backup is already there, so KeepBackup has to replace it rather than fail because the name
    // is taken.
    WriteAll(CPlaylistFile::BackupPath(FilePath()), "older backup");

    ASSERT_TRUE(CPlaylistFile::KeepBackup(FilePath()));
    EXPECT_EQ(CPlaylistFile::BackupPath(FilePath()), FilePath() + ".bak");
    EXPECT_EQ(ReadAll(FilePath() + ".bak"), damaged);
    EXPECT_EQ(ReadAll(FilePath()), damaged);

    EXPECT_FALSE(CPlaylistFile::KeepBackup(m_dir.filePath(QStringLiteral("absent.xpl"))));
}

} // namespace

// A long list as a user's would be: mostly UTF-8, now and then a name in GBK (not UTF-8) and a
// path of more than 254 bytes. It loads, and saves back to the very same bytes.
TEST_F(PlaylistFileOnDiskTest, LongListWithGbkNamesSavesBackByteForByte)
{
    constexpr int kPaths = 100000;
    const QByteArray gbkName = Hex("C7E0 BBA8 B4C9") + ".mp3"; // 青花瓷.mp3 in GBK
    QByteArray file;
    QList<QByteArray> expected;
    file.append(Hex("A0860100")); // 100,000
    for (int i = 0; i < kPaths; ++i) {
        QByteArray path = "/home/user/Music/Artist " + QByteArray::number(i / 1000) + "/";
        // The GBK test comes first, so an index divisible by both 97 and 1009, such as 0 or 97873,
        // gets the GBK name.
        if (i % 97 == 0)
            path += gbkName;
        else if (i % 1009 == 0)
            path += QByteArray(300, 'x') + ".flac";
        else
            path += QByteArray::number(i % 100) + " - 晴天 track title.mp3";
        // The prefixes are built by hand to keep the expected bytes independent of Encode. At i =
        // 1009 the path has 331 bytes, or 0x014B, giving FF 4B 01. No path here comes near 65534
        // bytes, so the seven-byte form is not needed.
        if (path.size() < 255)
            file.append(char(path.size()));
        else
            file.append(Hex("FF") + QByteArray(1, char(path.size() & 0xFF)) +
                        QByteArray(1, char(path.size() >> 8)));
        file.append(path);
        expected.append(path);
    }
    WriteAll(FilePath(), file);

    auto read = CPlaylistFile::Load(FilePath());
    ASSERT_EQ(read.status, Status::Ok);
    ASSERT_EQ(read.paths.size(), kPaths);
    for (int i = 0; i < kPaths; ++i)
        ASSERT_EQ(FileName::Encode(read.paths.at(i)), expected.at(i)) << i;
    // Index 97 is the first GBK entry after 0; its undecodable bytes are held as they are, and
    // only Display turns them into readable text.
    EXPECT_EQ(FileName::Display(read.paths.at(97)),
              QString::fromUtf8("/home/user/Music/Artist 0/青花瓷.mp3"));

    // Edited a little, as a session would: one entry out, one in.
    read.paths.removeAt(5);
    // One entry out and one in leaves the total at 100,000, so the edited file begins with the
    // same count.
    read.paths.append(FileName::Decode(gbkName));
    ASSERT_TRUE(CPlaylistFile::Save(FilePath(), read.paths));
    QByteArray edited = Hex("A0860100");
    for (int i = 0; i < kPaths; ++i) {
        if (i == 5)
            continue;
        const QByteArray& path = expected.at(i);
        edited.append(path.size() < 255 ? QByteArray(1, char(path.size()))
                                        : Hex("FF") + QByteArray(1, char(path.size() & 0xFF)) +
                                              QByteArray(1, char(path.size() >> 8)));
        edited.append(path);
    }
    // The GBK name has ten bytes, six for the characters and four for ".mp3", so a single byte is
    // enough for its length.
    edited.append(char(gbkName.size()));
    edited.append(gbkName);
    EXPECT_EQ(ReadAll(FilePath()), edited);

    // Unedited, the save gives back the file it was read from.
    ASSERT_TRUE(CPlaylistFile::Save(FilePath(), CPlaylistFile::Load(FilePath()).paths));
    EXPECT_EQ(ReadAll(FilePath()), edited);
}

// The paths read share one block of bytes; each must still come out whole when others go.
TEST(PlaylistFileTest, PathsReadStayTheirOwnWhenOthersGo)
{
    const QStringList written = {QStringLiteral("/m/a.mp3"), QString::fromUtf8("/m/晴天.mp3"),
                                 FileName::Decode(Hex("2F6D2F C7E0BBA8B4C9 2E6D7033")),
                                 QStringLiteral("/m/d.mp3")};
    // Both strings are declared outside the block so that they outlive the list they are copied
    // from.
    QString kept;
    QString lastOne;
    {
        CPlaylistFile::Result read = CPlaylistFile::Decode(CPlaylistFile::Encode(written));
        ASSERT_EQ(read.paths, written);
        kept = read.paths.at(1);
        lastOne = read.paths.at(3);
        // Taking entries out of the block leaves their neighbours whole, narrow and wide alike.
        read.paths.removeAt(1);
        // After index 1 is removed, the old entries 2 and 3 move down to 1 and 2; the next removal
        // takes the front entry.
        EXPECT_EQ(read.paths, (QStringList{written.at(0), written.at(2), written.at(3)}));
        read.paths.removeAt(0);
        EXPECT_EQ(read.paths, (QStringList{written.at(2), written.at(3)}));
        EXPECT_EQ(kept, written.at(1));
    }
    // The list is gone; the copies taken from it live on, and end where they should.
    EXPECT_EQ(kept, written.at(1));
    // This overload gets no length and reads up to the terminating zero, so it would run on into
    // neighbouring data if the copy did not end in one of its own.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(kept.utf16())), written.at(1));
    EXPECT_EQ(lastOne, written.at(3));
    // Growing each copy must change only that copy, without spilling into the other or into what
    // used to lie next to it.
    lastOne.append(QStringLiteral(".bak"));
    kept.append(QStringLiteral("!"));
    EXPECT_EQ(lastOne, QStringLiteral("/m/d.mp3.bak"));
    EXPECT_EQ(kept, written.at(1) + QStringLiteral("!"));
}
