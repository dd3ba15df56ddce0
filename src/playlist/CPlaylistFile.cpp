#include "playlist/CPlaylistFile.h"

#include "platform/FileName.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <optional>

namespace
{

constexpr quint8 kLongPrefix = 0xFF;
constexpr quint16 kWideMarker = 0xFFFE;
constexpr quint16 kLengthFollows = 0xFFFF;

// The characters of every path read go into one block; each path's QString is a slice of it that
// shares the block's reference count. A long list costs one allocation instead of one per path,
// and the block goes with the last path that uses it. A slice changed later detaches as any
// shared QString does.
class CTextBlock
{
public:
    // No path read from bytes can need more units than the bytes its record takes, its
    // terminating null included (every record has at least a one-byte length).
    explicit CTextBlock(qsizetype capacity)
    {
        if (capacity <= 0)
            return;
        auto [header, data] = QTypedArrayData<char16_t>::allocate(capacity);
        m_pHeader = header;
        m_pData = data;
    }
    ~CTextBlock()
    {
        if (m_pHeader != nullptr && !m_pHeader->deref())
            QTypedArrayData<char16_t>::deallocate(m_pHeader);
    }
    CTextBlock(const CTextBlock&) = delete;
    CTextBlock& operator=(const CTextBlock&) = delete;

    // False when the block could not be had (no bytes, or no memory for them).
    bool IsValid() const { return m_pHeader != nullptr; }
    // Where the next path's characters go.
    char16_t* Next() const { return m_pData + m_nUsed; }
    // The path of length units just written at Next().
    QString Take(qsizetype length)
    {
        if (length == 0)
            return QString();
        char16_t* start = Next();
        start[length] = u'\0';
        m_nUsed += length + 1;
        m_pHeader->ref();
        return QString(QString::DataPointer(m_pHeader, start, length));
    }

private:
    QTypedArrayData<char16_t>* m_pHeader = nullptr;
    char16_t* m_pData = nullptr;
    qsizetype m_nUsed = 0;
};

// Reads the file's little-endian fields; every read checks what is left first, so a damaged
// file can never make us read or allocate past its end.
class CRecordReader
{
public:
    explicit CRecordReader(const QByteArray& bytes)
        : m_pData(reinterpret_cast<const uchar*>(bytes.constData())), m_nSize(bytes.size()),
          m_text(bytes.size())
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

    std::optional<QString> ReadPath()
    {
        const auto first = ReadU8();
        if (!first)
            return std::nullopt;
        if (*first < kLongPrefix)
            return ReadNarrow(*first);
        const auto second = ReadU16();
        if (!second)
            return std::nullopt;
        if (*second == kWideMarker) {
            const auto chars = ReadLength();
            if (!chars)
                return std::nullopt;
            return ReadWide(*chars);
        }
        if (*second < kLengthFollows)
            return ReadNarrow(*second);
        const auto length = ReadU32();
        if (!length)
            return std::nullopt;
        return ReadNarrow(*length);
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
        if (*second < kLengthFollows)
            return *second;
        return ReadU32();
    }

    std::optional<QString> ReadNarrow(quint32 length)
    {
        if (Remaining() < qsizetype(length))
            return std::nullopt;
        const char* start = reinterpret_cast<const char*>(m_pData + m_nPos);
        m_nPos += length;
        if (!m_text.IsValid())
            return FileName::Decode(QByteArrayView(start, qsizetype(length)));
        return m_text.Take(
            FileName::DecodeTo(QByteArrayView(start, qsizetype(length)), m_text.Next()));
    }

    std::optional<QString> ReadWide(quint32 chars)
    {
        if (Remaining() / 2 < qsizetype(chars))
            return std::nullopt;
        QString own;
        if (!m_text.IsValid())
            own.resize(qsizetype(chars));
        char16_t* out = m_text.IsValid() ? m_text.Next() : reinterpret_cast<char16_t*>(own.data());
        for (quint32 i = 0; i < chars; ++i)
            out[i] = qFromLittleEndian<quint16>(m_pData + m_nPos + 2 * qsizetype(i));
        m_nPos += 2 * qsizetype(chars);
        return m_text.IsValid() ? m_text.Take(qsizetype(chars)) : own;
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
    CTextBlock m_text;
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

void AppendRecord(QByteArray& out, const QByteArray& path)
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

bool WriteWhole(const QString& filePath, const QByteArray& bytes)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QByteArray CPlaylistFile::Encode(const CPathList& paths)
{
    QByteArray out;
    AppendLittleEndian32(out, quint32(paths.size()));
    for (const QString& path : paths)
        AppendRecord(out, FileName::Encode(path));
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
        auto path = reader.ReadPath();
        if (!path) {
            result.status = Status::Damaged;
            break;
        }
        result.paths.append(*path);
    }
    result.paths.squeeze();
    return result;
}

CPlaylistFile::Result CPlaylistFile::Load(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Status::Missing};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, Status::Damaged};
    return Decode(bytes);
}

bool CPlaylistFile::Save(const QString& filePath, const CPathList& paths)
{
    return WriteWhole(filePath, Encode(paths));
}

bool CPlaylistFile::KeepBackup(const QString& filePath)
{
    QFile source(filePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    return WriteWhole(BackupPath(filePath), bytes);
}
