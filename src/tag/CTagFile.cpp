#include "tag/CTagFile.h"

#include "base/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Cause = CFileError::Cause;

// One open file descriptor, closed when it goes out of scope unless closed (and checked) first.
class OpenFile
{
public:
    OpenFile(const QString& path, int flags)
        // Non-blocking, so that a named pipe given as a song cannot hang the dialog.
        : m_fd(
              ::open(FileName::Encode(path).constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY))
    {
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    Cause Close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? Cause::None : CFileError::FromErrno(errno);
    }

private:
    int m_fd;
};

// Where the last 128 bytes start, once the file is known to be one that has them.
Cause TagOffset(const OpenFile& file, off_t* offset)
{
    struct stat info
    {
    };
    if (::fstat(file.Fd(), &info) != 0)
        return CFileError::FromErrno(errno);
    // A folder cannot be opened as a file, as the platform has always said.
    if (S_ISDIR(info.st_mode))
        return Cause::AccessDenied;
    if (info.st_size < CId3v1Codec::kSize)
        return Cause::BadSeek;
    *offset = info.st_size - CId3v1Codec::kSize;
    return Cause::None;
}

Cause ReadRecord(const OpenFile& file, off_t offset, QByteArray* record)
{
    record->resize(CId3v1Codec::kSize);
    const ssize_t got = ::pread(file.Fd(), record->data(), CId3v1Codec::kSize, offset);
    if (got < 0)
        return CFileError::FromErrno(errno);
    return got == CId3v1Codec::kSize ? Cause::None : Cause::EndOfFile;
}
} // namespace

CTagFile::ReadResult CTagFile::Read(const QString& path)
{
    ReadResult result;
    OpenFile file(path, O_RDONLY);
    if (!file.IsOpen()) {
        result.error = CFileError::FromErrno(errno);
        return result;
    }
    off_t offset = 0;
    QByteArray record;
    result.error = TagOffset(file, &offset);
    if (result.error == Cause::None)
        result.error = ReadRecord(file, offset, &record);
    if (result.error != Cause::None)
        return result;
    if (CId3v1Codec::IsTag(record)) {
        result.hasTag = true;
        result.fields = m_codec.Read(record);
    }
    return result;
}

Cause CTagFile::Save(const QString& path, const CId3v1Codec::Fields& fields)
{
    OpenFile file(path, O_RDWR);
    if (!file.IsOpen())
        return CFileError::FromErrno(errno);
    off_t lastOffset = 0;
    QByteArray last;
    Cause error = TagOffset(file, &lastOffset);
    if (error == Cause::None)
        error = ReadRecord(file, lastOffset, &last);
    if (error != Cause::None)
        return error;

    const bool hasTag = CId3v1Codec::IsTag(last);
    const off_t end = lastOffset + CId3v1Codec::kSize;
    const off_t offset = hasTag ? lastOffset : end;
    const QByteArray record = hasTag ? m_codec.Update(last, fields) : m_codec.Build(fields, 0);

    const ssize_t written = ::pwrite(file.Fd(), record.constData(), record.size(), offset);
    if (written != record.size()) {
        // A short write without an error code means the space ran out.
        const int writeError = written < 0 ? errno : ENOSPC;
        bool restored = true;
        if (!hasTag)
            restored = ::ftruncate(file.Fd(), end) == 0;
        else if (written > 0)
            restored = ::pwrite(file.Fd(), last.constData(), written, offset) == written;
        // Whether or not the old bytes could be put back, the user hears of the first failure.
        Q_UNUSED(restored);
        return CFileError::FromErrno(writeError);
    }
    return file.Close();
}
