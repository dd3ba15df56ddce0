/*
 * Packs the paths end to end into one byte block, m_bytes, while m_starts holds for each entry its
 * offset and a flag for its form. A path that is valid UTF-16 is kept as UTF-8; one with lone
 * surrogates is kept "wide", as its raw UTF-16 units. Searches convert the wanted path once
 * through Key and then compare stored bytes, so no entry is decoded on the way.
 */
#include "playlist/CPathList.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

CPathList::Key::Key(const QString& path) : m_path(path), m_wide(!path.isValidUtf16())
{
    if (!m_wide)
        m_utf8 = path.toUtf8();
}

// The view points into this key's own members, so the key must outlive it.
CPathList::Stored CPathList::Key::Form() const&
{
    if (!m_wide)
        return {m_utf8, false};
    return {QByteArrayView(reinterpret_cast<const char*>(m_path.utf16()), m_path.size() * 2), true};
}

CPathList::CPathList(std::initializer_list<QString> paths)
{
    for (const QString& path : paths)
        append(path);
}

CPathList::CPathList(const QStringList& paths)
{
    qsizetype chars = 0;
    for (const QString& path : paths)
        chars += path.size();
    // A UTF-16 unit needs at most three bytes in UTF-8 (a surrogate pair needs four for two units)
    // and two when wide, so the block never regrows in the loop; squeeze gives back the excess.
    reserve(paths.size(), chars * 3);
    for (const QString& path : paths)
        append(path);
    squeeze();
}

qsizetype CPathList::EndOf(qsizetype i) const
{
    // No length is stored: an entry ends where the next one starts, the last at the end of the
    // block.
    return i + 1 < size() ? StartOf(i + 1) : m_bytes.size();
}

CPathList::Stored CPathList::StoredAt(qsizetype i) const
{
    const qsizetype start = StartOf(i);
    return {QByteArrayView(m_bytes.constData() + start, EndOf(i) - start), IsWide(i)};
}

QString CPathList::at(qsizetype i) const
{
    const Stored stored = StoredAt(i);
    if (!stored.wide) {
        // fromUtf8 would drop a leading U+FEFF, which here is the path's own first character.
        if (!stored.bytes.startsWith("\xef\xbb\xbf"))
            return QString::fromUtf8(stored.bytes);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                        QStringConverter::Flag::Stateless);
        return utf8.decode(stored.bytes);
    }
    // The block has no alignment for QChar, so the units are copied as bytes.
    QString path(stored.bytes.size() / 2, Qt::Uninitialized);
    std::memcpy(path.data(), stored.bytes.data(), size_t(stored.bytes.size()));
    return path;
}

QString CPathList::value(qsizetype i) const
{
    return i >= 0 && i < size() ? at(i) : QString();
}

qsizetype CPathList::indexOf(const QString& path, qsizetype from) const
{
    const Key key(path);
    const Stored wanted = key.Form();
    // A negative from searches from the first entry.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < size(); ++i) {
        if (StoredAt(i) == wanted)
            return i;
    }
    return -1;
}

qsizetype CPathList::lastIndexOf(const QString& path) const
{
    const Key key(path);
    const Stored wanted = key.Form();
    for (qsizetype i = size() - 1; i >= 0; --i) {
        if (StoredAt(i) == wanted)
            return i;
    }
    return -1;
}

void CPathList::append(const QString& path)
{
    const Key key(path);
    append(key.Form());
}

void CPathList::append(const Stored& stored)
{
    const qsizetype at = m_bytes.size();
    // The offset sits above the flag bit: a wide entry starting at byte 5 is stored as 5 * 2 + 1 =
    // 11. An empty path gets its start too, so it still counts as an entry.
    m_starts.append(quint64(at) << 1 | (stored.wide ? 1 : 0));
    // QByteArray::append moves the whole block into fresh pages each time it grows; resize
    // grows it in place through realloc, which matters when 100,000 entries come one by one.
    // An entry of this very list would move with the block, so it is copied out first.
    if (stored.bytes.isEmpty())
        return;
    const char* source = stored.bytes.data();
    const bool ownEntry =
        source >= m_bytes.constData() && source < m_bytes.constData() + m_bytes.size();
    const QByteArray copy = ownEntry ? stored.bytes.toByteArray() : QByteArray();
    const QByteArrayView bytes = ownEntry ? QByteArrayView(copy) : stored.bytes;
    m_bytes.resize(at + bytes.size());
    std::memcpy(m_bytes.data() + at, bytes.data(), size_t(bytes.size()));
}

void CPathList::removeAt(qsizetype i)
{
    const qsizetype start = StartOf(i);
    // Taken before either array changes, as EndOf reads both.
    const qsizetype length = EndOf(i) - start;
    m_bytes.remove(start, length);
    m_starts.removeAt(i);
    // Doubled to match the offset's place above the flag, which the subtraction leaves alone.
    // After removing 5 bytes, a wide entry at 12 goes from 25 to 25 - 10 = 15, which is offset 7,
    // still wide.
    const quint64 shift = quint64(length) << 1;
    for (qsizetype j = i; j < m_starts.size(); ++j)
        m_starts[j] -= shift;
}

bool CPathList::removeOne(const QString& path)
{
    const qsizetype i = indexOf(path);
    if (i < 0)
        return false;
    removeAt(i);
    return true;
}

void CPathList::clear()
{
    m_bytes.clear();
    m_starts.clear();
}

void CPathList::reserve(qsizetype entries, qsizetype bytes)
{
    m_starts.reserve(entries);
    m_bytes.reserve(bytes);
}

void CPathList::squeeze()
{
    m_starts.squeeze();
    m_bytes.squeeze();
}

QStringList CPathList::ToStrings() const
{
    QStringList paths;
    paths.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        paths.append(at(i));
    return paths;
}
