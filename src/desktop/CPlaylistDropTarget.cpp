/*
 * Watches drag and drop events on the playlist view's viewport and passes dropped paths to the
 * opener. Enter, move and drop all use LocalPaths, so a drag is accepted by the same test that
 * later yields the paths.
 */
#include "desktop/CPlaylistDropTarget.h"

#include "base/FileName.h"
#include "player/CPathOpener.h"

#include <QAbstractItemView>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

CPlaylistDropTarget::CPlaylistDropTarget(QAbstractItemView& view, CPathOpener& opener,
                                         QObject* parent)
    : QObject(parent), m_opener(opener)
{
    // Drops land on the view's viewport; the view itself would ask its model, which takes none.
    view.viewport()->setAcceptDrops(true);
    view.viewport()->installEventFilter(this);
}

QStringList CPlaylistDropTarget::LocalPaths(const QMimeData* mime)
{
    QStringList paths;
    if (mime == nullptr || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        const QString path = FileName::FromUrl(url);
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

bool CPlaylistDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalPaths(drag->mimeData()).isEmpty())
            return false;
        // Copy is set whatever the source proposed: after a move, a file manager may delete its
        // originals.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalPaths(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The paths are captured by value because the event and its data are gone when the queued
        // call runs.
        QMetaObject::invokeMethod(
            this, [this, paths] { m_opener.Drop(paths); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
