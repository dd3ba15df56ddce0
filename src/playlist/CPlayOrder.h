#pragma once

#include "playlist/CPathList.h"

#include <QString>

// Which song follows in each play mode, and how the mode bar's positions map to the modes:
// the rules without the window, so that tables can test them.
class CPlayOrder
{
public:
    CPlayOrder() = delete;

    // The song to play when current ends in mode; empty when none follows. A random draw uses a
    // generator seeded with seed.
    static QString NextSong(int mode, const CPathList& paths, const QString& current, quint32 seed);

    // The mode's name as the label beside the bar shows it; empty for a number that is no mode.
    static QString Name(int mode);
    // Where the bar's thumb stands for mode; 0 for a number that is no mode.
    static int BarPosition(int mode);
    // The mode whose band holds a position of the bar (0..100).
    static int ModeAt(int position);
    // The mode one step from mode towards position: a move by arrow, page or wheel goes one
    // mode whatever the distance, and never past the first or the last.
    static int StepTowards(int mode, int position);
};
