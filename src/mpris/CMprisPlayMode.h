#pragma once

#include <QString>

// The player's four play modes as MPRIS sees them. The modes are exclusive, while MPRIS has a
// loop status beside a shuffle flag:
//   0 manual      LoopStatus "None"      Shuffle false
//   1 sequential  LoopStatus "Playlist"  Shuffle false  (wraps to the first song)
//   2 loop        LoopStatus "Track"     Shuffle false
//   3 random      LoopStatus "Playlist"  Shuffle true   (never runs out of songs)
// A stored mode outside 0..3 plays no next song, so it reads as "None" without shuffle.
class CMprisPlayMode
{
public:
    static QString LoopStatusOf(int mode);
    static bool ShuffleOf(int mode);
    // The mode a client asks for by setting the loop status while the player is in mode;
    // mode itself for a status MPRIS does not know.
    static int WithLoopStatus(int mode, const QString& status);
    // The mode a client asks for by switching shuffle on or off while the player is in mode.
    static int WithShuffle(int mode, bool shuffle);
};
