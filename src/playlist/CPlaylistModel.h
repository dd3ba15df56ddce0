#pragma once

#include "playlist/CPathList.h"
#include "playlist/CTrackTitles.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <vector>

class CTagTitles;

// The rows of the playlist view: number, file name (or the tags' "歌手 - 标题"), path, length. A
// refill is one model reset, so a hundred thousand rows cost no widget each. Rows keep the number
// they were given: after a single row is deleted the rows below keep their old numbers until the
// next refill.
// The model shares the list it is given (no copy per row) and works out names and numbers only
// for the rows the view asks about.
class CPlaylistModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ColumnNumber = 0,
        ColumnName = 1,
        ColumnPath = 2,
        ColumnLength = 3,
        ColumnCount = 4,
    };

    explicit CPlaylistModel(QObject* parent = nullptr);

    // Replaces every row: one per path, numbered from 1.
    void SetPaths(const CPathList& paths);
    // Appends rows for paths[first..] after whatever is shown, numbered on from the current row
    // count.
    void AppendPaths(const CPathList& paths, qsizetype first = 0);
    void RemoveRowAt(int row);
    void Clear();
    QString PathAt(int row) const;
    // The name column shows the tag titles that titles knows, and file names where it knows
    // none; nullptr: file names only.
    void SetTagTitles(CTagTitles* titles);
    // The first row showing path, -1 for none.
    int RowOf(const QString& path) const;
    // The tracks of the sheet at path are named from its text read in encoding, or in the one
    // guessed for null.
    void SetSheetEncoding(const QString& path, std::optional<TextEncoding> encoding);

    // The song playing: its row is bold with a mark before its number. Empty for none.
    void SetPlayingPath(const QString& path);
    // A song's length as it became known (from its playback or its tag), shown in every row
    // of that path, through refills too.
    void SetLength(const QString& path, quint32 milliseconds);

    // The file name shown for a path: everything after its last separator.
    static QString FileNameOf(const QString& path);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    int NumberAt(int row) const;
    void OnTitlesChanged();
    // Tells the view that every row of path changed.
    void PathChanged(const QString& path);

    CPathList m_paths;
    // Empty while every row shows its position + 1; filled at the first single-row removal.
    std::vector<int> m_numbers;
    // A track's row shows its number and title from its sheet.
    CTrackTitles m_titles;
    QPointer<CTagTitles> m_tagTitles;
    QString m_playingPath;
    QHash<QString, quint32> m_lengths;
};
