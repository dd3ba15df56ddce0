/*
 * Translates between the player's single play mode and the two MPRIS properties LoopStatus and
 * Shuffle. The With functions store nothing: they take the current mode and return the one that
 * follows from the client's request.
 */
#include "mpris/CMprisPlayMode.h"

#include "base/PlayMode.h"

namespace
{
using namespace PlayMode;

const QString kNone = QStringLiteral("None");
const QString kTrack = QStringLiteral("Track");
const QString kPlaylist = QStringLiteral("Playlist");
} // namespace

QString CMprisPlayMode::LoopStatusOf(int mode)
{
    switch (mode) {
    case Sequential:
    case Random:
        return kPlaylist;
    case Loop:
        return kTrack;
    default:
        return kNone;
    }
}

bool CMprisPlayMode::ShuffleOf(int mode)
{
    return mode == Random;
}

int CMprisPlayMode::WithLoopStatus(int mode, const QString& status)
{
    if (status == kNone)
        return Manual;
    if (status == kTrack)
        return Loop;
    // Random also reads as "Playlist", so writing that value back must not turn shuffle off.
    if (status == kPlaylist)
        return mode == Random ? Random : Sequential;
    // An unknown status leaves the mode as it was.
    return mode;
}

int CMprisPlayMode::WithShuffle(int mode, bool shuffle)
{
    if (shuffle)
        return Random;
    // Shuffle off keeps the loop status the client saw: random read as "Playlist".
    return mode == Random ? Sequential : mode;
}
