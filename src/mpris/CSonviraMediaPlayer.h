#pragma once

#include "mpris/IMediaPlayer.h"

#include <QObject>

#include <functional>

class CPathOpener;
class CPlayer;

// What the media controls ask of the window around the player rather than of the player.
struct CPlayerWindowHooks
{
    // Shows the window in front, also when it is hidden in the tray.
    std::function<void()> raise;
    // The window's own exit, which cancels a box left open first.
    std::function<void()> quit;
    // The open song's words, one line each.
    std::function<QString()> lyricsText;
};

// The player core as the desktop's media controls see it: each command is the core's own
// verb, the one the window's buttons and menus use.
class CSonviraMediaPlayer : public QObject, public IMediaPlayer
{
    Q_OBJECT

public:
    CSonviraMediaPlayer(CPlayer& player, CPathOpener& opener, CPlayerWindowHooks window,
                        QObject* parent = nullptr);

    // Paused while the sound output is lost, whatever the transport says.
    Status PlaybackStatus() const override;
    std::optional<CTrackTexts> TrackTexts() const override;
    QString TitleNotice() const override;
    QString CurrentPath() const override;
    QString LyricsText() const override;
    CTagInfo Tags() const override;
    qint64 LengthMs() const override;
    qint64 PositionMs() const override;
    double Volume() const override;
    void SetVolume(double volume) override;
    int PlayMode() const override;
    void SetPlayMode(int mode) override;

    // Resumes a paused song; with none open, plays the song to begin with (IdleSong).
    void Play() override;
    void Pause() override;
    void PlayPause() override;
    void Stop() override;
    void Next() override;
    void Previous() override;
    // As a click on the progress bar: the song plays on from there, also after a pause.
    void SeekTo(qint64 ms) override;
    void OpenPaths(const QStringList& paths) override;
    void Raise() override;
    void Quit() override;

signals:
    // Something the media controls show may have changed.
    void stateChanged();
    // The song jumped to another position.
    void seeked();

private:
    // Playing, paused or stopped as the user left it: what the commands go by.
    Status TransportStatus() const;

    CPlayer& m_player;
    CPathOpener& m_opener;
    CPlayerWindowHooks m_window;
};
