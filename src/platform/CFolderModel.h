#pragma once

#include "platform/CFolderListing.h"
#include "platform/CNameFilter.h"

#include <QAbstractListModel>
#include <QIcon>

#include <optional>
#include <vector>

// The rows of a file chooser: a folder's subfolders, then its files of the chosen type, each
// shown by its readable name (FileName::Display) and holding its true name. Widget-free.
class CFolderModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        // The entry's name as FileName holds it.
        HeldNameRole = Qt::UserRole,
        IsFolderRole,
    };

    explicit CFolderModel(QObject* parent = nullptr);

    void SetIcons(const QIcon& folder, const QIcon& file);
    // Shows a new listing: its folders, and its files when files are shown and the type
    // filter matches them.
    void SetEntries(std::vector<FolderEntry> entries);
    void SetFilter(const CNameFilter& filter);
    void SetShowsFiles(bool showsFiles);

    // The row of the entry whose name (held, else shown) is name; -1 for none.
    int RowOf(const QString& name) const;
    // Every entry listed, also those the type filter hides, by held name; nothing for none.
    std::optional<FolderEntry> EntryNamed(const QString& name) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Row
    {
        FolderEntry entry;
        QString shown;
    };

    // Picks the rows shown from every entry listed; inside a model reset.
    void Refill();

    std::vector<Row> m_all;
    std::vector<const Row*> m_rows;
    std::optional<CNameFilter> m_filter;
    bool m_showsFiles = true;
    QIcon m_folderIcon;
    QIcon m_fileIcon;
};
