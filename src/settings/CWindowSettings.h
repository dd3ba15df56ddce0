#pragma once

#include <QString>

// The player window's state across a restart, kept in lanxiu.ini's section "window".
struct CWindowSettings
{
    // The skin file chosen ("longhorn.she"); empty for the one the player starts in.
    QString skin;
    // The window's place on the desktop (its frame's top left); bPlaced 0 lets the window
    // manager choose.
    int bPlaced = 0;
    int nX = 0;
    int nY = 0;
    // Where in the last song the player stopped, in milliseconds, for the resume.
    quint32 nPosition = 0;

    bool operator==(const CWindowSettings&) const = default;
};
