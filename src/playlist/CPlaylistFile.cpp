#include "playlist/CPlaylistFile.h"

#include "base/CSafeSave.h"
#include "base/FileName.h"
#include "base/RegularFile.h"

#include <QtEndian>

#include <algorithm>
#include <optional>

namespace
{

// A list of a million long paths; anything larger is not a playlist the player wrote.
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;

// These values are taken out of the range of plain lengths: 0xFF in the first byte says that a
// 16-bit field follows, and in that field 0xFFFE announces a UTF-16 record and 0xFFFF a 32-bit
// length.
constexpr quint8 kLongPrefix = 0xFF;
constexpr quint16 kWideMarker = 0xFFFE;
constexpr quint16 kLengthFollows = 0xFFFF;

// Reads the file's little-endian fields; every read checks what is left first, so a damaged
// file can never make us read or allocate past its end.
class CRecordReader
{
public:
    // Keeps a bare pointer into bytes, which must outlive the reader and stay unchanged while it
    // is used.
    explicit CRecordReader(const QByteArray& bytes)
        : m_pData(reinterpret_cast<const uchar*>(bytes.constData())), m_nSize(bytes.size())
    {
    }

    qsizetype Remaining() const { return m_nSize - m_nPos; }

    std::optional<qint32> ReadCount()
    {
        if (Remaining() < 4)
            return std::nullopt;
        const qint32 count = qFromLittleEndian<qint32>(m_pData + m_nPos);
        m_nPos += 4;
        return count;
    }

    // Appends the next record's path to paths; false when the file ends inside the record.
    bool ReadPath(CPathList& paths)
    {
        const auto first = ReadU8();
        if (!first)
            return false;
        if (*first < kLongPrefix)
            return ReadNarrow(*first, paths);
        const auto second = ReadU16();
        if (!second)
            return false;
        if (*second == kWideMarker) {
            const auto chars = ReadLength();
            return chars && ReadWide(*chars, paths);
        }
        if (*second < kLengthFollows)
            return ReadNarrow(*second, paths);
        const auto length = ReadU32();
        return length && ReadNarrow(*length, paths);
    }

private:
    // One, three or seven bytes; the second prefix of a UTF-16 record has the same forms.
    std::optional<quint32> ReadLength()
    {
        const auto first = ReadU8();
        if (!first)
            return std::nullopt;
        if (*first < kLongPrefix)
            return *first;
        const auto second = ReadU16();
        if (!second)
            return std::nullopt;
        // The marker was consumed before this second prefix, so 0xFFFE is an ordinary length here,
        // unlike in ReadPath.
        if (*second < kLengthFollows)
            return *second;
        return ReadU32();
    }

    bool ReadNarrow(quint32 length, CPathList& paths)
    {
        if (Remaining() < qsizetype(length))
            return false;
        const QByteArrayView bytes(reinterpret_cast<const char*>(m_pData + m_nPos),
                                   qsizetype(length));
        m_nPos += length;
        // A name in well-formed UTF-8 is held as those bytes; only the others need a text.
        if (FileName::IsWellFormed(bytes))
            paths.append(CPathList::Stored{bytes, false});
        else
            paths.append(FileName::Decode(bytes));
        return true;
    }

    bool ReadWide(quint32 chars, CPathList& paths)
    {
        if (Remaining() / 2 < qsizetype(chars))
            return false;
        QString path(qsizetype(chars), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(path.data());
        for (quint32 i = 0; i < chars; ++i)
            out[i] = qFromLittleEndian<quint16>(m_pData + m_nPos + 2 * qsizetype(i));
        m_nPos += 2 * qsizetype(chars);
        paths.append(path);
        return true;
    }

    std::optional<quint8> ReadU8()
    {
        if (Remaining() < 1)
            return std::nullopt;
        return m_pData[m_nPos++];
    }

    std::optional<quint16> ReadU16()
    {
        if (Remaining() < 2)
            return std::nullopt;
        const quint16 value = qFromLittleEndian<quint16>(m_pData + m_nPos);
        m_nPos += 2;
        return value;
    }

    std::optional<quint32> ReadU32()
    {
        if (Remaining() < 4)
            return std::nullopt;
        const quint32 value = qFromLittleEndian<quint32>(m_pData + m_nPos);
        m_nPos += 4;
        return value;
    }

    const uchar* m_pData;
    qsizetype m_nSize;
    qsizetype m_nPos = 0;
};

void AppendLittleEndian16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void AppendLittleEndian32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void AppendRecord(QByteArray& out, QByteArrayView path)
{
    const qsizetype length = path.size();
    // QByteArray grows by only what an append needs; doubling keeps a long list linear.
    const qsizetype needed = out.size() + 7 + length;
    if (needed > out.capacity())
        out.reserve(std::max(needed, 2 * out.capacity()));
    if (length < kLongPrefix) {
        out.append(char(length));
    } else if (length < kWideMarker) {
        out.append(char(kLongPrefix));
        AppendLittleEndian16(out, quint16(length));
    } else {
        out.append(char(kLongPrefix));
        AppendLittleEndian16(out, kLengthFollows);
        AppendLittleEndian32(out, quint32(length));
    }
    out.append(path);
}

} // namespace

QByteArray CPlaylistFile::Encode(const CPathList& paths)
{
    QByteArray out;
    AppendLittleEndian32(out, quint32(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // An entry held as UTF-8 holds its name's bytes already.
        const CPathList::Stored stored = paths.StoredAt(i);
        if (stored.wide)
            AppendRecord(out, FileName::Encode(paths.at(i)));
        else
            AppendRecord(out, stored.bytes);
    }
    return out;
}

CPlaylistFile::Result CPlaylistFile::Decode(const QByteArray& bytes)
{
    Result result;
    CRecordReader reader(bytes);
    const auto count = reader.ReadCount();
    if (!count) {
        result.status = Status::Damaged;
        return result;
    }
    // Each record takes at least one byte, so the file bounds what a count can make us reserve;
    // a path is seldom held in more bytes than its record.
    result.paths.reserve(std::min<qsizetype>(std::max(*count, 0), reader.Remaining()),
                         reader.Remaining());
    for (qint32 i = 0; i < *count; ++i) {
        if (!reader.ReadPath(result.paths)) {
            result.status = Status::Damaged;
            break;
        }
    }
    result.paths.squeeze();
    return result;
}

CPlaylistFile::Result CPlaylistFile::Load(const QString& filePath)
{
    const RegularFile::Contents file = RegularFile::Read(filePath, kMaxFileBytes);
    switch (file.status) {
    case RegularFile::Status::Read:
        return Decode(file.bytes);
    case RegularFile::Status::NotRegular:
    case RegularFile::Status::TooLarge:
        return {{}, Status::Refused};
    case RegularFile::Status::Missing:
    case RegularFile::Status::Failed:
        break;
    }
    return {{}, Status::Missing};
}

CSafeSave::Result CPlaylistFile::Save(const QString& filePath, const CPathList& paths)
{
    return CSafeSave::Write(filePath, Encode(paths));
}

bool CPlaylistFile::KeepBackup(const QString& filePath)
{
    const RegularFile::Contents source = RegularFile::Read(filePath, kMaxFileBytes);
    if (source.status != RegularFile::Status::Read)
        return false;
    return bool(CSafeSave::Write(BackupPath(filePath), source.bytes));
}
