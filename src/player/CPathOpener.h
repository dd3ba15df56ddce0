#pragma once

#include <QObject>
#include <QStringList>

class CPlayer;

// Puts files and folders that come from outside the window into its playlist: from the command
// line, a later start, the media controls or a drop. Folders go through the player's folder
// scan, one after another.
class CPathOpener : public QObject
{
    Q_OBJECT

public:
    explicit CPathOpener(CPlayer& player, QObject* parent = nullptr);

    // The user asked to play these ("Open with", a double-click in a file manager): files not yet
    // in the playlist join it without a word, and the first file plays. A playlist file (M3U,
    // PLS) stands for the songs it lists.
    void Open(const QStringList& paths);
    // Dropped onto the playlist: music files as the add-file command adds them, telling of one
    // that is already there, and the songs of a playlist file; other files are passed over.
    void Drop(const QStringList& paths);

private:
    void QueueFolders(const QStringList& folders);
    void StartNextScan();
    void OnScanFinished();

    CPlayer& m_player;
    QStringList m_folders;
    QString m_scanning;
};
