#pragma once

// The desktop lyrics window's state, kept in lanxiu.ini's section "lyrics".
struct CLyricsSettings
{
    static constexpr int kDefaultSize = 30;
    static constexpr int kSmallestSize = 12;
    static constexpr int kLargestSize = 96;

    int bShow = 0;
    // The window's place on the desktop; bPlaced 0 lets the window choose one.
    int bPlaced = 0;
    int nX = 0;
    int nY = 0;
    // Pixel size of the lyrics font.
    int nSize = kDefaultSize;
    int bLocked = 0;

    bool operator==(const CLyricsSettings&) const = default;
};
