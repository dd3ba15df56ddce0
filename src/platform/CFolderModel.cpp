/*
 * Keeps a folder's whole listing sorted in m_all and shows a part of it through m_rows, which
 * points into m_all. New entries, a new filter or a change in showing files each rebuild m_rows
 * inside a model reset, so views drop their old indexes.
 */
#include "platform/CFolderModel.h"

#include "base/FileName.h"
#include "playlist/CNaturalOrder.h"

#include <algorithm>

CFolderModel::CFolderModel(QObject* parent) : QAbstractListModel(parent) {}

void CFolderModel::SetIcons(const QIcon& folder, const QIcon& file)
{
    m_folderIcon = folder;
    m_fileIcon = file;
}

void CFolderModel::SetEntries(std::vector<FolderEntry> entries)
{
    beginResetModel();
    m_rows.clear();
    m_all.clear();
    m_all.reserve(entries.size());
    for (FolderEntry& entry : entries) {
        // The shown name is made before the entry is moved away.
        QString shown = FileName::Display(entry.name);
        m_all.push_back({std::move(entry), std::move(shown)});
    }
    // Folders first, each part in the order the folder scan walks them.
    CNaturalOrder().Sort(m_all, [](const Row& row) { return row.shown; });
    // The partition must be stable, or the natural order just made would be lost within the
    // folders and the files.
    std::stable_partition(m_all.begin(), m_all.end(),
                          [](const Row& row) { return row.entry.isFolder; });
    Refill();
    endResetModel();
}

void CFolderModel::SetFilter(const CNameFilter& filter)
{
    beginResetModel();
    m_filter = filter;
    Refill();
    endResetModel();
}

void CFolderModel::SetShowsFiles(bool showsFiles)
{
    beginResetModel();
    m_showsFiles = showsFiles;
    Refill();
    endResetModel();
}

// The pointers hold only while m_all is neither resized nor reordered, so this must run after each
// change to it. Folders pass whatever the filter says, so one can still walk through them; with no
// filter set, all files pass.
void CFolderModel::Refill()
{
    m_rows.clear();
    for (const Row& row : m_all) {
        if (row.entry.isFolder || (m_showsFiles && (!m_filter || m_filter->Matches(row.shown))))
            m_rows.push_back(&row);
    }
}

// A held name wins even over an earlier row that is merely shown that way: if row 1 shows as "a"
// and row 3 is held as "a", the answer is 3.
int CFolderModel::RowOf(const QString& name) const
{
    int shownAs = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->entry.name == name)
            return int(i);
        if (shownAs < 0 && m_rows[i]->shown == name)
            shownAs = int(i);
    }
    return shownAs;
}

// Searches m_all, not the visible rows, with the same preference as RowOf. The entry is returned
// as a copy, so it outlasts the next SetEntries.
std::optional<FolderEntry> CFolderModel::EntryNamed(const QString& name) const
{
    const Row* shownAs = nullptr;
    for (const Row& row : m_all) {
        if (row.entry.name == name)
            return row.entry;
        if (shownAs == nullptr && row.shown == name)
            shownAs = &row;
    }
    if (shownAs == nullptr)
        return std::nullopt;
    return shownAs->entry;
}

int CFolderModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CFolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = *m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.shown;
    case Qt::DecorationRole:
        return row.entry.isFolder ? m_folderIcon : m_fileIcon;
    case HeldNameRole:
        return row.entry.name;
    case IsFolderRole:
        return row.entry.isFolder;
    default:
        return {};
    }
}
