#pragma once

#include "base/CSafeSave.h"
#include "player/CPlayer.h"
#include "settings/CSettings.h"
#include "settings/CSoundSettings.h"
#include "settings/CWindowSettings.h"
#include "shell/ITrayIcon.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CAdjustProgress;
class CDesktopLyrics;
class CFontConfigLoader;
class CPlaylistModel;
class CTagTitles;
class QAbstractItemView;
class CScrollStatic;
class CShyStatic;
class CTrayMenu;
class IFileManager;
class IPrompts;
class IUrlOpener;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QTableView;

// What the player window is given instead of reaching for globals: where its files live,
// which sound output to use, and who answers its questions.
struct CSonviraOptions
{
    IPrompts* prompts = nullptr;
    // Shows a file in the file browser; null: "open file location" does nothing.
    IFileManager* fileManager = nullptr;
    // Opens the About box's web addresses; null: its links lead nowhere.
    IUrlOpener* urlOpener = nullptr;
    AudioOutputKind output = AudioOutputKind::Pulse;
    // Makes the sound output in place of `output`, e.g. a null output on a clock a test speeds up.
    std::function<std::unique_ptr<IAudioOutput>()> makeOutput;
    // Folder of lanxiu.ini, Default.xpl and Skin/; the executable's folder in the program.
    QString programDir;
    // Where lanxiu.ini and Default.xpl are read from while programDir holds no copy of its own
    // (a portable copy on a read-only medium saving to the configuration folder); programDir
    // alone when empty.
    QString originDir;
    // False: nothing is saved into programDir (another player uses it, or it cannot be written).
    bool saveFiles = true;
    // Told once the window is up: where the files are kept instead, or that they are not kept.
    QString filesNotice;
    // Folder of the skin files; programDir's Skin/ when empty.
    QString skinDir;
    // Where the decoder plug-in is looked for; the audio engine's own choice when empty.
    QStringList pluginDirs;
    // The notification-area icon; null: none.
    ITrayIcon* tray = nullptr;
    // The player's own lyrics folder; programDir's Lyrics/ when empty.
    QString lyricsDir;
    // Reads the playlist on a worker and fills the list once the window is up; the resume of
    // the last song waits for it. Otherwise the list is read before the constructor returns.
    bool loadPlaylistLater = false;
    // Loading the font configuration on a worker; the window waits for it before its first
    // font. Null: Qt loads it when first asked.
    CFontConfigLoader* fontConfig = nullptr;
};

// The player window: a view of the player core it owns. It shows the core's state and turns
// the user's clicks into the core's verbs.
class CSonviraDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kAboutCommand = 16;

    explicit CSonviraDlg(const CSonviraOptions& options, QWidget* parent = nullptr);
    ~CSonviraDlg() override;

    // Enter, Escape and the close box all come through here; the destruction sequence runs once.
    void done(int result) override;

    CPlayer& Player() { return m_player; }
    const CPlayer& Player() const { return m_player; }

    // --- what the desktop side asks of the window
    // Names path in the title, opens it and plays it, as a song the user opened.
    void OpenAndPlay(const QString& path);
    // Switches to play mode 0..3 as the mode bar would; another number is passed over.
    void SetPlayMode(int mode);
    // Shows a hidden or minimised window at the front, as a click on the tray icon does.
    void ShowFromTray();
    // The way out of the tray menu and of MPRIS Quit: a box left open is cancelled first, then
    // the window ends.
    void Exit();
    // The view that shows the playlist, for those who take drops onto it.
    QAbstractItemView& PlaylistView() const;

    // --- start-up and shutdown
    void OnInitDialog();
    void OnDestroy();
    void OnSysCommand(int command);
    void OnAbout();

    // --- transport and play modes
    void ShowPlayMode(int mode);
    void OnTitleClicked();
    void OnPause();
    void OnStop();
    void OnPrev();
    void OnNext();
    void OnDblclkSongList();
    void OnPlaySelected();
    void OnModeBarScroll();
    // The mode bar reported a user action (a QAbstractSlider::SliderAction).
    void OnModeBarAction(int action);
    // The core's PlaySong.
    bool PlaySong(const QString& path);

    // --- playback tick, seek, volume, mute
    // Every 100 ms while a song is in hand: the title's step, the time and the end check.
    void OnPlaybackTick();
    // Plays on from ratio (0..1) of the song, where the progress bar was clicked.
    void OnSeekRequest(double ratio);
    void OnVolumeScroll(int position);
    void OnMute();

    // --- playlist view and editing
    void FillList(const CPathList& paths);
    void OnClickSongList();
    void OnAdd();
    void OnAddFile();
    void OnAddFolder();
    void OnDelete();
    void OnRemoveFromList();
    void OnDeleteFile();
    void OnClear();
    // Brings back the list the last 清空 emptied, while the list has not changed since.
    void OnUndoClear();
    bool CanUndoClear() const;
    // Adds the songs of an M3U or PLS file; writes the list as one.
    void OnImportList();
    void OnExportList();
    // at: where in the list's viewport the menu was asked for.
    void OnRclickSongList(const QPoint& at);
    void OnOpenFileLocation();
    void OnChangeFilter();
    void RemoveMissingEntries();
    // Why a track of an album image is not handled as a file: names the track and its album.
    QString AlbumTrackNotice(const QString& track, const QString& refusal) const;
    // Starts scanning folder into the playlist; false while another scan runs.
    bool StartFolderScan(const QString& folder);
    void OnSongInfo();

    // --- persistence
    // Clears what a save killed part of the way left beside the playlist and the settings.
    void RemoveSaveLeftovers() const;
    void LoadSettings();
    CSafeSave::Result SaveSettings();
    CSafeSave::Result SavePlaylist();
    // The exit save: both files, then one word to the user about any that could not be
    // written whole (their last good save stays as it was).
    void SaveAll();
    // Where the files are saved.
    QString SettingsPath() const;
    QString PlaylistPath() const;
    // Where they are read from (CProgramLocation::ReadPath).
    QString SettingsReadPath() const;
    QString PlaylistReadPath() const;
    // The tags read so far, beside the playlist.
    QString TagCachePath() const;

    // --- shell: tray, window modes, skins, configuration
    void SetTrayIcon();
    void RemoveTrayIcon();
    // The tray icon's next swing, every swing interval while a song plays.
    void AnimateTray();
    // Names SongTitle in the tray tip, keeping the icon shown.
    void ShowTrayTip();
    // The greeting in the tray tip, with the program's icon: no song is in hand.
    void ShowIdleTrayTip();
    void OnModeButton();
    void OnTopmostLabel();
    void OnSkinLabel();
    void OnSkinChosen(int index);
    // False when the skin could not be read; the present look then stays.
    bool ApplySkin(const QString& fileName);
    void OnConfig();
    void StartTrayTimer();

    // The title text as the window shows it (control 1006's own text).
    QString TitleText() const;
    // The open song's words, one line each; empty without lyrics.
    QString LyricsText() const;

    const CSonviraOptions& Options() const { return m_options; }
    IPrompts& Prompts() const { return *m_options.prompts; }

signals:
    // Playing, paused, stopped, another song or another play mode: for the desktop's media
    // controls.
    void stateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Tests reach the window's controls and timers through this one seam.
    friend class CSonviraDlgTestSeam;

    void CreateControls();
    void ConnectControls();
    // The window's client area in full mode.
    static QSize FullClientSize();
    // Space, Ctrl+arrows and Delete.
    void AddShortcuts();
    // --- the core shown (SonviraDlgTransport.cpp)
    void ConnectPlayer();
    void OnSongStarted();
    // Marks the song playing in the list, with its length, and scrolls to it.
    void ShowPlayingRow();
    void OnStopped();
    // The pause button and the tick as the core's state asks.
    void ShowState();
    void ShowVolume(int volume);
    // The sound output lost its server or has one again.
    void OnOutputAvailable();
    // What the title label and the tray tip name while a song is open: the song, or the lost
    // sound output.
    QString SongTitle() const;
    void OnOpenFailed(const CAudioError& error);
    // Time and progress bar from the device; the bar moves only when its filled pixel does.
    void ShowPosition();
    // Hidden to the tray or minimised: nobody sees a frame, so the tick draws none.
    bool IsUnseen() const;
    void StartTick();
    void StopTick();
    // Starts or stops m_playbackTick as the core's song in hand and the window's visibility ask.
    void UpdateTick();

    // --- shell (SonviraDlgShell.cpp)
    // The tray menu, and its items on the background menu too.
    void SetUpTrayMenus();
    void ConnectTrayMenu(const CTrayMenu& menu);
    // Brings a box of the player that is open to the front; false when none is.
    bool RaiseOpenBox();
    // While hidden: shows the window again once no notification area could bring it back.
    void OnTrayWatch();
    void OnTrayNotify(ITrayIcon::Mouse mouse);
    void OnTraySkin();
    void OnTrayConfig();
    // The box 音效...: ReplayGain and the equalizer, heard as they change.
    void OnSound();
    void OnTrayAbout();
    void OnTrayExit();
    // Sets the window's outer size, keeping its place.
    void SetOuterSize(const QSize& size);
    void SetStaysOnTop(bool onTop);

    // --- playlist editing and the folder scan (SonviraDlgPlaylist.cpp)
    void SetUpPlaylistEditing();
    // button: the button the popup belongs to, under which it opens when a key pressed it.
    void RunPopup(QMenu& popup, QWidget* button = nullptr);
    void RunPopupAt(QMenu& popup, const QPoint& at);
    void RunPlaylistCommand(int command);
    void OnScanStarted();
    void OnScanProgress(const CScanProgress& progress);

    // --- the playlist file (SonviraDlgPersistence.cpp)
    // Shows the list read, and says once that a damaged file was kept.
    void OnPlaylistTaken(CPlaylistFile::Status status);

    // --- the settings (SonviraDlgPersistence.cpp)
    // The settings whole: the shell's own, with the core's fields filled in by the core.
    CSettings AllSettings() const;
    // Takes the shell's fields of settings; the core's fields are the core's to take.
    void TakeShellSettings(const CSettings& settings);
    // The list's names from the tags (reading them from the cache and the files) or the files.
    void ShowTagTitles(bool show);

    CSonviraOptions m_options;
    CPlayer m_player;

    // --- state of the window itself
    // The shell's settings: the start with the session and the tray swing. Its play mode,
    // volume, last song and resume flag stay at their defaults: the core owns those.
    CSettings m_settings;
    // lanxiu.ini's section "sound", as the player applies it.
    CSoundSettings m_soundSettings;
    // As read at start-up: an unchanged section is not written, so a file without one stays so.
    CSoundSettings m_soundSettingsRead;
    int m_bVisible = 1;
    int m_bIconToggle = 1;

    // --- controls (owned by the window through Qt parenting)
    CScrollStatic* m_titleLabel = nullptr; // 1006
    QScrollBar* m_modeBar = nullptr;       // 1034
    CShyStatic* m_skinLabel = nullptr;     // 1030
    CShyStatic* m_topmostLabel = nullptr;  // 1027
    CAdjustProgress* m_progress = nullptr; // 1024
    QTableView* m_listSongs = nullptr;     // 1015
    CPlaylistModel* m_listModel = nullptr; // rows of 1015
    // Made when the list first shows tag titles; its thread is not started before.
    CTagTitles* m_tagTitles = nullptr;
    QSlider* m_volume = nullptr;           // 1011
    QPushButton* m_pauseButton = nullptr;  // 1005
    QPushButton* m_stopButton = nullptr;   // 1007
    QPushButton* m_muteButton = nullptr;   // 1012
    QLabel* m_volumeLabel = nullptr;       // 1013
    QLabel* m_timeLabel = nullptr;         // 1014
    QPushButton* m_addButton = nullptr;    // 1016
    QPushButton* m_modeButton = nullptr;   // 1025
    QLineEdit* m_filterEdit = nullptr;     // 1031
    QPushButton* m_deleteButton = nullptr; // 1032
    QPushButton* m_clearButton = nullptr;  // 1033
    QLabel* m_modeLabel = nullptr;         // 1035
    QPushButton* m_prevButton = nullptr;   // 1037
    QPushButton* m_nextButton = nullptr;   // 1038

    CDesktopLyrics* m_lyrics = nullptr; // the song's lyrics, desktop lyrics

    QTimer m_playbackTick; // 100 ms
    // Position and length in whole seconds as m_timeLabel shows them.
    std::pair<quint32, quint32> m_shownSeconds{UINT32_MAX, UINT32_MAX};
    QTimer m_traySwing; // the swing interval of m_settings

    ITrayIcon* m_tray = nullptr;
    CTrayMenu* m_trayMenu = nullptr;
    QTimer m_trayWatch;

    QMenu* m_backgroundMenu = nullptr;
    bool m_bDestroyed = false;
    // The first frame has been painted (and the audio libraries asked for).
    bool m_bFirstFramePainted = false;
    // Default.xpl is something the player does not read (a FIFO, a device, a huge file): the
    // exit leaves it alone.
    bool m_bKeepPlaylistFile = false;
    // The skin, the place and the song position kept in the section "window".
    CWindowSettings m_windowSettings;
    // Where the window was when it hid in the tray, to come back there.
    std::optional<QPoint> m_hiddenAt;
    // What the last 清空 took away, for 撤销清空.
    CPathList m_clearedPaths;
};
