#include "playlist/CPlaylistModel.h"

#include "platform/FileName.h"

CPlaylistModel::CPlaylistModel(QObject* parent) : QAbstractTableModel(parent) {}

void CPlaylistModel::SetPaths(const QStringList& paths)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(static_cast<size_t>(paths.size()));
    int number = 1;
    for (const QString& path : paths)
        m_rows.push_back({number++, path});
    endResetModel();
}

void CPlaylistModel::AppendPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(paths.size()) - 1);
    int number = first + 1;
    for (const QString& path : paths)
        m_rows.push_back({number++, path});
    endInsertRows();
}

void CPlaylistModel::RemoveRowAt(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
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
    return m_rows[static_cast<size_t>(row)].path;
}

QString CPlaylistModel::FileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

int CPlaylistModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CPlaylistModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CPlaylistModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case ColumnNumber:
        return QString::number(row.number);
    case ColumnName:
        return FileName::Display(FileNameOf(row.path));
    case ColumnPath:
        return FileName::Display(row.path);
    default:
        return QVariant();
    }
}

QVariant CPlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColumnNumber:
        return QStringLiteral("序号");
    case ColumnName:
        return QStringLiteral("歌曲名称");
    case ColumnPath:
        return QStringLiteral("歌曲路径");
    default:
        return QVariant();
    }
}
