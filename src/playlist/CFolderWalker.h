#pragma once

#include "playlist/CNaturalOrder.h"
#include "playlist/CPathIndex.h"

#include <QString>

#include <atomic>
#include <functional>

// One step of a folder walk, in the order the walk makes them.
struct ScanEvent
{
    enum class Kind {
        EnterFolder, // the walk starts reading this folder
        Found,       // an entry whose name ends in one of the music endings
        LeaveFolder, // the walk is done with this folder
    };
    Kind kind;
    QString path;
};

// Walks a folder tree depth first and reports every entry whose name is a music name
// (MusicTypes; folders too); an album image that a sheet of its folder or inside it describes is
// reported as its tracks (CAlbumTracks). Each folder's entries are taken in natural name order; a
// subfolder is walked completely where it comes in that order. Directory links are not followed, so
// a link loop cannot trap the walk. Every name is found whatever its bytes: the paths reported turn
// back into them (FileName). Unreadable or vanished folders contribute nothing. No recursion: depth
// is bounded by memory, not by the stack.
class CFolderWalker
{
public:
    using Sink = std::function<void(ScanEvent&&)>;

    // listed: folders that are neither reported nor entered (those already in the playlist),
    // with index synced to it. stop: checked before each entry; once set, the walk ends after
    // the entry in hand.
    CFolderWalker(CPathList listed, CPathIndex index, const std::atomic<bool>& stop);

    void Walk(const QString& folder, const Sink& sink);

    // folder + "/" + name, without doubling a separator the folder already ends with.
    static QString Join(const QString& folder, const QString& name);

private:
    struct Entry;
    std::vector<Entry> List(const QByteArray& folder) const;

    CPathList m_listed;
    CPathIndex m_listedIndex;
    const std::atomic<bool>& m_stop;
    CNaturalOrder m_order;
};
