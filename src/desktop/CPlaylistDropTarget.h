#pragma once

#include <QObject>
#include <QStringList>

class CPathOpener;
class QAbstractItemView;
class QMimeData;

// Takes files and folders dragged from a file manager onto the playlist view. The drop is
// answered at once and the paths are added right after, so a message box about a song already
// in the playlist does not hold up the file manager's drag.
class CPlaylistDropTarget : public QObject
{
    Q_OBJECT

public:
    CPlaylistDropTarget(QAbstractItemView& view, CPathOpener& opener, QObject* parent = nullptr);

    // The local files and folders a drag carries, in its order.
    static QStringList LocalPaths(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPathOpener& m_opener;
};
