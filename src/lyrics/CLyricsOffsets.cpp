#include "lyrics/CLyricsOffsets.h"

#include "base/FileName.h"
#include "base/RegularFile.h"
#include "lyrics/CLrcOffsetFile.h"
#include "lyrics/CLyrics.h"

#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace
{
// Far more songs than anyone adjusts by hand; a larger file is not ours.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
// One line each: "song" or "lrc", a tab, the offset in milliseconds, a tab, the path's bytes.
const QByteArray kSong = QByteArrayLiteral("song");
const QByteArray kLrc = QByteArrayLiteral("lrc");

qint64 Clamped(qint64 ms)
{
    return std::clamp(ms, -CLyrics::kMaxOffsetMs, CLyrics::kMaxOffsetMs);
}

void Append(QByteArray& out, const QByteArray& kind, const QHash<QString, qint64>& entries)
{
    QList<QString> paths = entries.keys();
    std::sort(paths.begin(), paths.end());
    for (const QString& path : paths)
        out += kind + '\t' + QByteArray::number(entries.value(path)) + '\t' +
               FileName::Encode(path) + '\n';
}
} // namespace

void CLyricsOffsets::Load(const QString& filePath)
{
    m_songs.clear();
    m_originals.clear();
    const RegularFile::Contents file = RegularFile::Read(filePath, kMaxFileBytes);
    if (file.status != RegularFile::Status::Read)
        return;
    for (const QByteArray& line : file.bytes.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A path may hold a tab itself: everything after the second is the path.
        if (fields.size() < 3)
            continue;
        bool ok = false;
        const qint64 ms = fields.at(1).toLongLong(&ok);
        const QString path =
            FileName::Decode(line.mid(fields.at(0).size() + fields.at(1).size() + 2));
        if (!ok || path.isEmpty() || ms != Clamped(ms))
            continue;
        if (fields.at(0) == kSong && ms != 0)
            m_songs.insert(path, ms);
        else if (fields.at(0) == kLrc)
            m_originals.insert(path, ms);
    }
}

CSafeSave::Result CLyricsOffsets::Save(const QString& filePath) const
{
    if (m_songs.isEmpty() && m_originals.isEmpty() && !QFileInfo::exists(filePath))
        return {};
    QByteArray out;
    Append(out, kSong, m_songs);
    Append(out, kLrc, m_originals);
    return CSafeSave::Write(filePath, out);
}

void CLyricsOffsets::Adjust(const QString& song, const QString& lrcPath, qint64 fileOffsetMs,
                            qint64 deltaMs)
{
    const qint64 extra = ExtraFor(song);
    if (!lrcPath.isEmpty()) {
        // What was kept aside while the file could not be written goes into it now.
        const qint64 offset = Clamped(fileOffsetMs + extra + deltaMs);
        if (CLrcOffsetFile::Write(lrcPath, offset)) {
            if (!m_originals.contains(lrcPath))
                m_originals.insert(lrcPath, fileOffsetMs);
            m_songs.remove(song);
            return;
        }
    }
    const qint64 total = Clamped(extra + deltaMs);
    if (total == 0)
        m_songs.remove(song);
    else
        m_songs.insert(song, total);
}

void CLyricsOffsets::Reset(const QString& song, const QString& lrcPath)
{
    m_songs.remove(song);
    const auto original = m_originals.constFind(lrcPath);
    if (original != m_originals.cend() && CLrcOffsetFile::Write(lrcPath, *original))
        m_originals.remove(lrcPath);
}
