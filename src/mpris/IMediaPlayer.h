#pragma once

#include "playlist/CTrackTitles.h"
#include "tag/CTagInfo.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the desktop's media controls see of the player and may ask of it. Commands are the
// player's own: they may show its message boxes, so a caller that must answer someone first
// runs them afterwards.
class IMediaPlayer
{
public:
    enum class Status {
        Stopped,
        Playing,
        Paused,
    };

    virtual ~IMediaPlayer() = default;

    virtual Status PlaybackStatus() const = 0;
    // The open song's path; empty when no song is open.
    virtual QString CurrentPath() const = 0;
    // Shown in place of the open song's title while not empty (the sound output is lost).
    virtual QString TitleNotice() const { return {}; }
    // What the sheet says of the open song when it is a track of an album image.
    virtual std::optional<CTrackTexts> TrackTexts() const { return {}; }
    // The words of the open song, one line each; empty without lyrics.
    virtual QString LyricsText() const { return {}; }
    // The open song's tags; empty texts where it has none.
    virtual CTagInfo Tags() const { return {}; }
    // Of the open song, in milliseconds; 0 when no song is open.
    virtual qint64 LengthMs() const = 0;
    virtual qint64 PositionMs() const = 0;
    // 0.0 (silent) to 1.0 (full).
    virtual double Volume() const = 0;
    virtual void SetVolume(double volume) = 0;
    // 0 manual, 1 sequential, 2 loop, 3 random; any other value stops at the end of a song.
    virtual int PlayMode() const = 0;
    virtual void SetPlayMode(int mode) = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void PlayPause() = 0;
    virtual void Stop() = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    // Moves the open song to ms, 0 <= ms <= LengthMs().
    virtual void SeekTo(qint64 ms) = 0;
    // Local files and folders to add, the first file to play.
    virtual void OpenPaths(const QStringList& paths) = 0;
    // Shows the window in front, also when it is hidden in the tray.
    virtual void Raise() = 0;
    // Ends the program the way its own exit command does.
    virtual void Quit() = 0;
};
