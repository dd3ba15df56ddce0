#pragma once

#include <QString>
#include <QtGlobal>

// The seven values kept in lanxiu.ini, typed like the player window's members they come from.
struct CSettings
{
    // The least swing interval the file keeps, in milliseconds.
    static constexpr quint32 kShortestDelays = 100;

    int nPlayMode = 0;           // m_nPlayMode
    int nVolume = 300;           // the volume slider's position, 0..1000
    QString strLastSong;         // m_strLastSong
    int bLastSongFunctional = 0; // m_bLastSongFunctional
    int bAutoRun = 0;            // m_bAutoRun
    int bAnimated = 0;           // m_bAnimated
    quint32 nDelays = 0;         // m_nDelays

    bool operator==(const CSettings&) const = default;
};
