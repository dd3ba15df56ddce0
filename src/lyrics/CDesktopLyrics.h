#pragma once

#include "base/CSafeSave.h"
#include "lyrics/CLyrics.h"
#include "lyrics/CLyricsOffsets.h"
#include "lyrics/CLyricsTracker.h"
#include "settings/CLyricsSettings.h"
#include "tag/CTagInfo.h"

class CTrackTitles;

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class CDesktopLyricsWindow;
class CMci;
class QAction;
class QMenu;
class QWidget;

// The player's lyrics: finds those of the song the device holds, follows its clock, and shows
// them in the desktop lyrics window while that is switched on. The player tells it whenever its
// state may have changed (another song, pause, seek, stop); between those it sets its own
// timers for the next line and the next step of the fill.
class CDesktopLyrics : public QObject
{
    Q_OBJECT

public:
    // ownLyricsDir: the player's own lyrics folder, looked in after the song's.
    CDesktopLyrics(const CMci& mci, QString ownLyricsDir, QObject* parent = nullptr);
    ~CDesktopLyrics() override;

    // Puts the switch and the lock into the menu (before `before`, or at its end), and Ctrl+L on
    // the window.
    void AttachTo(QWidget& window, QMenu& menu, QAction* before = nullptr);
    // The words take the text colour of `text` and are sung in that of `accent`, now and after
    // every change of skin.
    void FollowSkinOf(QWidget& text, QWidget& accent);

    // Tracks are named as titles names them (the player's, with the encodings chosen for
    // sheets); null: from their sheets read afresh. titles outlives this window.
    void SetTrackTitles(const CTrackTitles* titles) { m_trackTitles = titles; }

    // The window's state in lanxiu.ini, and the lyrics offsets beside it.
    void LoadState(const QString& iniPath);
    CSafeSave::Result SaveState(const QString& iniPath) const;
    CLyricsSettings State() const;

    void SetShown(bool shown);
    // The player is going away: the window goes, the switch keeps its state for the save.
    void Close();
    bool IsShown() const;
    void SetLocked(bool locked);
    void SetPixelSize(int pixels);

    // The words of the song the device holds, one line each; empty without lyrics.
    QString Text() const { return m_lyrics.Text(); }
    const CLyrics& Lyrics() const { return m_lyrics; }
    const CLyricsTracker& Tracker() const { return m_tracker; }
    CDesktopLyricsWindow* Window() const { return m_window.get(); }
    QAction* ToggleAction() const { return m_toggle; }
    QAction* LockAction() const { return m_lock; }
    QAction* EarlierAction() const { return m_earlier; }
    QAction* LaterAction() const { return m_later; }
    QAction* ResetOffsetAction() const { return m_resetOffset; }

    // The song's lyrics shown deltaMs earlier (later for a negative delta) from now on, kept
    // in its .lrc where that can be written, else among the player's own offsets.
    void ShiftBy(qint64 deltaMs);
    // Takes back every such shift of the song's lyrics.
    void ResetOffset();

public slots:
    // Looks at the device again: another song loads its lyrics; the line and the fill move to
    // where the song is and follow it while it plays.
    void Follow();
    // path could not be opened: its name and words leave the window.
    void ForgetFailedSong(const QString& path);
    // The song's texts may read otherwise now (its sheet in another encoding): its heading and
    // lyrics are looked for again.
    void ReadSongAgain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load(const QString& song);
    // Shows the song's line and fill again, and follows the device from there.
    void Refresh();
    void ShowLine(int index);
    void StepFill();
    void TakeSkinColours();
    qint64 PositionMs() const;
    bool IsPlaying() const;
    QString Heading() const;
    static int RowOf(int line) { return (line + 1) % 2; }

    const CMci& m_mci;
    QString m_strOwnDir;
    const CTrackTitles* m_trackTitles = nullptr;
    QString m_strSong;
    // The song whose open failed, shown as no song while the device holds its path.
    QString m_strFailed;
    // The sheet's title when the song is a track of an album image.
    QString m_strTrackTitle;
    // As read; m_tracker holds them as timed (unsynced lyrics spread over the song).
    CLyrics m_lyrics;
    // The song's tags, for its name where the lyrics give none.
    CTagInfo m_tags;
    CLyricsTracker m_tracker;
    QTimer m_fillTimer;
    // A top-level window of its own, not a child of the player's: it stays up while the player
    // hides in the tray.
    std::unique_ptr<CDesktopLyricsWindow> m_window;
    CLyricsSettings m_settings;
    CLyricsOffsets m_offsets;
    // Where m_lyrics came from (empty for the song's tags) and the offset of their own.
    QString m_strLrc;
    qint64 m_nOwnOffsetMs = 0;
    bool m_bPlaying = false;
    bool m_bEverShown = false;
    QAction* m_toggle = nullptr;
    QAction* m_lock = nullptr;
    QAction* m_bigger = nullptr;
    QAction* m_smaller = nullptr;
    QAction* m_earlier = nullptr;
    QAction* m_later = nullptr;
    QAction* m_resetOffset = nullptr;
    QPointer<QWidget> m_textSample;
    QPointer<QWidget> m_accentSample;
};
