// Reading the files the player keeps: only regular files, never blocking, never past a limit.
#include "base/RegularFile.h"

#include "support/HangGuard.h"
#include "support/TempDirTest.h"

#include <sys/stat.h>

namespace
{
using RegularFile::Kind;
using RegularFile::Status;

class RegularFileTest : public TempDirTest
{
protected:
    QString Path(const QString& name) const { return QDir(Dir()).filePath(name); }
    // Opening a FIFO for reading normally waits for a writer. None is ever attached here, so a
    // read that opened it the plain way would hang.
    QString Fifo(const QString& name) const
    {
        const QString path = Path(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        return path;
    }
    // Makes a symbolic link at the returned path. The target need not exist, which is how the
    // dangling case is made.
    QString Link(const QString& name, const QString& target) const
    {
        const QString path = Path(name);
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    }
};
} // namespace

TEST_F(RegularFileTest, EachKindOfNameReadsAsItsStatus)
{
    const QString fifo = Fifo(QStringLiteral("fifo"));
    struct Case
    {
        const char* name;
        QString path;
        qint64 limit;
        Status status;
        Kind kind;
    };
    // The order matters: rows are evaluated top to bottom, so the first one writes "a" before the
    // others link to it or read it. Its ten bytes fit a limit of 10 and exceed 9 by one. The large
    // limits on the special files show that they are refused for their kind, not their size.
    const Case cases[] = {
        {"a regular file", Write(QStringLiteral("a"), "0123456789"), 10, Status::Read,
         Kind::Regular},
        {"a link to one", Link(QStringLiteral("to-a"), Path(QStringLiteral("a"))), 10, Status::Read,
         Kind::Regular},
        {"one byte too large", Path(QStringLiteral("a")), 9, Status::TooLarge, Kind::Regular},
        {"nothing", Path(QStringLiteral("missing")), 10, Status::Missing, Kind::Missing},
        {"a dangling link", Link(QStringLiteral("dangling"), Path(QStringLiteral("gone"))), 10,
         Status::Missing, Kind::Missing},
        {"a FIFO without a writer", fifo, 1 << 20, Status::NotRegular, Kind::Other},
        {"a link to a FIFO", Link(QStringLiteral("to-fifo"), fifo), 1 << 20, Status::NotRegular,
         Kind::Other},
        {"a link to /dev/zero", Link(QStringLiteral("zero"), QStringLiteral("/dev/zero")),
         qint64(1) << 40, Status::NotRegular, Kind::Other},
        {"a folder", Dir(), 1 << 20, Status::NotRegular, Kind::Other},
    };
    // Has to exist before the first read, since it watches the reads of the loop below.
    const HangGuard guard({fifo});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RegularFile::Contents contents = RegularFile::Read(c.path, c.limit);
        EXPECT_EQ(contents.status, c.status);
        EXPECT_EQ(contents.bytes, c.status == Status::Read ? QByteArray("0123456789") : "");
        // The kind takes no limit into account: the file that is too large is still Regular.
        EXPECT_EQ(RegularFile::KindOf(c.path), c.kind);
    }
    EXPECT_FALSE(guard.Fired()) << "a read waited for a writer";
}
