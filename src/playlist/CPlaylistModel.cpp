/*
 * Shows the playlist as a flat table of number, name, path and length. The path is the key for
 * everything beside the row itself: the playing mark, the known lengths and the titles are looked
 * up by it when a cell is asked for, so two rows with the same path show the same state. Row
 * changes run between the begin and end calls a Qt model owes its views, while changes of title,
 * length or playing song are told through dataChanged.
 */
#include "playlist/CPlaylistModel.h"

#include "audio/TimeText.h"
#include "base/FileName.h"
#include "playlist/CTagTitles.h"

#include <QFont>

#include <algorithm>
#include <utility>

CPlaylistModel::CPlaylistModel(QObject* parent) : QAbstractTableModel(parent) {}

void CPlaylistModel::SetPaths(const CPathList& paths)
{
    beginResetModel();
    m_paths = paths;
    // An empty m_numbers means that every row's number is its position + 1.
    m_numbers.clear();
    endResetModel();
}

void CPlaylistModel::AppendPaths(const CPathList& paths, qsizetype first)
{
    first = std::max<qsizetype>(first, 0);
    if (first >= paths.size())
        return;
    const int count = static_cast<int>(paths.size() - first);
    const int firstRow = rowCount();
    beginInsertRows(QModelIndex(), firstRow, firstRow + count - 1);
    // Appended rows are numbered on from the row count, so while no row was taken out the
    // numbers stay position + 1.
    for (int i = 0; !m_numbers.empty() && i < count; ++i)
        m_numbers.push_back(firstRow + 1 + i);
    for (qsizetype i = first; i < paths.size(); ++i)
        m_paths.append(paths.StoredAt(i));
    endInsertRows();
}

void CPlaylistModel::RemoveRowAt(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // The first removal writes the numbers out, so the rows that stay keep theirs: taking row 1
    // out of 1, 2, 3 leaves 1, 3. This has to come before the path is removed, as the count is
    // taken from m_paths.
    if (m_numbers.empty()) {
        m_numbers.resize(static_cast<size_t>(m_paths.size()));
        for (size_t i = 0; i < m_numbers.size(); ++i)
            m_numbers[i] = static_cast<int>(i) + 1;
    }
    m_numbers.erase(m_numbers.begin() + row);
    m_paths.removeAt(row);
    endRemoveRows();
}

void CPlaylistModel::Clear()
{
    SetPaths({});
}

QString CPlaylistModel::PathAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    return m_paths.at(row);
}

void CPlaylistModel::SetTagTitles(CTagTitles* titles)
{
    if (titles == m_tagTitles)
        return;
    // Without this the former source would go on triggering updates here.
    if (m_tagTitles)
        disconnect(m_tagTitles, nullptr, this, nullptr);
    m_tagTitles = titles;
    if (m_tagTitles)
        connect(m_tagTitles, &CTagTitles::titlesChanged, this, &CPlaylistModel::OnTitlesChanged);
    OnTitlesChanged();
}

void CPlaylistModel::SetSheetEncoding(const QString& path, std::optional<TextEncoding> encoding)
{
    m_titles.SetEncoding(path, encoding);
    OnTitlesChanged();
}

// With no rows the last index would be row -1, which is no valid index, so an empty list reports
// nothing.
void CPlaylistModel::OnTitlesChanged()
{
    // The view asks again for the rows it shows, and for those alone.
    if (rowCount() > 0)
        emit dataChanged(index(0, ColumnName), index(rowCount() - 1, ColumnName));
}

int CPlaylistModel::RowOf(const QString& path) const
{
    return path.isEmpty() ? -1 : static_cast<int>(m_paths.indexOf(path));
}

void CPlaylistModel::SetPlayingPath(const QString& path)
{
    if (path == m_playingPath)
        return;
    // The new path is in place before either signal goes out, because a view may call data from
    // within it: the old rows must already read as not playing and the new ones as playing.
    const QString old = std::exchange(m_playingPath, path);
    PathChanged(old);
    PathChanged(path);
}

void CPlaylistModel::SetLength(const QString& path, quint32 milliseconds)
{
    // UINT32_MAX stands for a path with no length yet, so a first length of 0 still differs and is
    // stored. An unchanged length causes no repaint.
    if (path.isEmpty() || m_lengths.value(path, UINT32_MAX) == milliseconds)
        return;
    m_lengths.insert(path, milliseconds);
    PathChanged(path);
}

void CPlaylistModel::PathChanged(const QString& path)
{
    if (path.isEmpty())
        return;
    // The search resumes after each hit, so every row holding the path is reported. The whole row
    // is covered, since the font, the number's mark and the length all depend on the path.
    for (qsizetype row = m_paths.indexOf(path); row >= 0; row = m_paths.indexOf(path, row + 1))
        emit dataChanged(index(static_cast<int>(row), 0),
                         index(static_cast<int>(row), ColumnCount - 1));
}

int CPlaylistModel::NumberAt(int row) const
{
    return m_numbers.empty() ? row + 1 : m_numbers[static_cast<size_t>(row)];
}

QString CPlaylistModel::FileNameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and returns the whole text;
    // "/a/b.mp3" gives "b.mp3".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

int CPlaylistModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : static_cast<int>(m_paths.size());
}

int CPlaylistModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CPlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::FontRole) {
        // An empty QVariant leaves the row in the view's own font.
        if (m_playingPath.isEmpty() || m_paths.at(index.row()) != m_playingPath)
            return QVariant();
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const QString path = m_paths.at(index.row());
    switch (index.column()) {
    case ColumnNumber:
        return !m_playingPath.isEmpty() && path == m_playingPath
                   ? QStringLiteral("▶ %1").arg(NumberAt(index.row()))
                   : QString::number(NumberAt(index.row()));
    case ColumnName:
        if (CTrackEntry::IsTrack(path))
            return m_titles.RowName(path);
        // The name falls through its sources in order: a track entry's own row name, then a title
        // from the tags if it is not empty, then the file name.
        if (m_tagTitles) {
            if (QString title = m_tagTitles->ShownTitle(path); !title.isEmpty())
                return title;
        }
        return FileName::Display(FileNameOf(path));
    case ColumnPath:
        return FileName::Display(CTrackEntry::FileOf(path));
    case ColumnLength:
        if (const auto length = m_lengths.constFind(path); length != m_lengths.cend())
            return TimeText(*length);
        // Before the song has played, the tag read may have told its length; no file is opened
        // for this column alone.
        if (m_tagTitles) {
            // Zero or less counts as unknown and leaves the cell empty. The 64-bit value is capped
            // before the cast, so a longer one shows as the limit instead of wrapping round to a
            // short time.
            if (const qint64 ms = m_tagTitles->KnownLength(path); ms > 0)
                return TimeText(static_cast<quint32>(std::min<qint64>(ms, UINT32_MAX)));
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant CPlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles get an empty value, which leaves them to Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColumnNumber:
        return QStringLiteral("序号");
    case ColumnName:
        return QStringLiteral("歌曲名称");
    case ColumnPath:
        return QStringLiteral("歌曲路径");
    case ColumnLength:
        return QStringLiteral("时长");
    default:
        return QVariant();
    }
}
