#pragma once

#include "platform/IMediaPlayer.h"

#include <QObject>

class CPathOpener;
class CSonviraDlg;

// The player window as the desktop's media controls see it: each command is the window's own
// handler, the one its buttons and menus use.
class CSonviraMediaPlayer : public QObject, public IMediaPlayer
{
    Q_OBJECT

public:
    CSonviraMediaPlayer(CSonviraDlg& dlg, CPathOpener& opener, QObject* parent = nullptr);

    // Paused while the sound output is lost, whatever the transport says.
    Status PlaybackStatus() const override;
    QString TitleNotice() const override;
    QString CurrentPath() const override;
    QString LyricsText() const override;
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

    // What Play starts when nothing is open: the song last opened (stopped, or played to its
    // end), else the row marked in the playlist view, else the last song of the previous run,
    // else the first entry of the playlist. Empty when there is none of these.
    QString IdleSong() const;

signals:
    // Something the media controls show may have changed.
    void stateChanged();
    // The song jumped to another position.
    void seeked();

private:
    // Playing, paused or stopped as the user left it: what the commands go by.
    Status TransportStatus() const;

    CSonviraDlg& m_dlg;
    CPathOpener& m_opener;
};
