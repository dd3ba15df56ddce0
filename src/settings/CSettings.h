#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>

// The values kept in lanxiu.ini. The play mode, the volume, the last song and whether it
// resumes belong to the player core (CPlayer::ApplySettings/StoreSettings); the start with the
// session and the tray swing belong to the window's shell; the tag titles to the playlist view.
struct CSettings
{
    // The shortest tray swing interval, in milliseconds: the configuration dialog accepts none
    // shorter, the file keeps none shorter and the icon never swings faster.
    static constexpr quint32 kShortestDelays = 100;

    int nPlayMode = 0;
    int nVolume = 300; // the volume slider's position, 0..1000
    QString strLastSong;
    bool bLastSongFunctional = false;
    bool bAutoRun = false;
    bool bAnimated = false;
    quint32 nDelays = 0;     // the swing interval as kept; a first run's 0 swings at the floor
    bool bTagTitles = false; // 歌曲名称 shows "歌手 - 标题" from the tags, not the file name

    // The swing interval in force: nDelays, but never below the floor.
    quint32 SwingDelays() const { return std::max(nDelays, kShortestDelays); }

    bool operator==(const CSettings&) const = default;
};
