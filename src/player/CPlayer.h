#pragma once

#include "audio/CAudioError.h"
#include "audio/CMci.h"
#include "audio/CReplayGain.h"
#include "playlist/CFolderScanner.h"
#include "playlist/CPathIndex.h"
#include "playlist/CPlaylistLoader.h"
#include "playlist/CTrackEntry.h"
#include "playlist/CTrackTitles.h"
#include "tag/CReplayGainReader.h"
#include "tag/CTagInfo.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct CSettings;
struct CSoundSettings;

// What a batch of the folder scan changed, for whoever shows the list.
struct CScanProgress
{
    // Entries from here on in Paths() came with this batch.
    qsizetype firstAdded = 0;
    bool enteredFolder = false;
    // The batch ended on a file that was added.
    bool lastWasFile = false;
    // Whether the batch's last folder step went in (true) or out (false); meaningless
    // without any folder step.
    bool anyFolderStep = false;
    bool lastStepEntered = false;
};

// The player: the playlist and its index, the play mode, the volume, the audio device, the
// song in hand and the last song, and the rules between them (which song follows in each mode,
// what the end of a song, a seek or a resume at start-up does). It owns no widget; what happens
// is told through signals, and whoever shows it (the window, MPRIS) asks it for the rest.
class CPlayer : public QObject
{
    Q_OBJECT

public:
    // In place of the song's name (title, tray tip, media controls) while the sound output has
    // no sound server; the song plays on by itself once one answers.
    static inline const QString kOutputLostText = QStringLiteral("声音输出已断开");

    enum class Boundary {
        First,
        Last,
    };

    explicit CPlayer(AudioOutputKind output, QObject* parent = nullptr);
    // Plays to the given output, e.g. one a test watches.
    explicit CPlayer(std::unique_ptr<IAudioOutput> output, QObject* parent = nullptr);
    ~CPlayer() override;

    CMci& Device() { return m_mci; }
    const CMci& Device() const { return m_mci; }

    // --- settings the player keeps
    // Takes the play mode, the volume, the last song and whether it resumes.
    void ApplySettings(const CSettings& settings);
    // Writes the same fields into settings.
    void StoreSettings(CSettings& settings) const;
    bool ResumesLastSong() const { return m_bLastSongFunctional; }
    void SetResumesLastSong(bool resume) { m_bLastSongFunctional = resume; }
    const QString& LastSong() const { return m_strLastSong; }

    // --- the playlist
    const CPathList& Paths() const { return m_arrPaths; }
    // Replaces the whole list.
    void SetPaths(CPathList paths);
    int IsInPlaylist(QString path) const;
    // The same for a path already in its stored form (CPathList::Key).
    int IsInPlaylist(const CPathList::Stored& path) const;
    // Appends path unless it is there already; true when it was appended.
    bool AppendIfNew(const QString& path);
    bool AppendIfNew(const CPathList::Stored& path);
    // Appends the paths not yet listed, an album image or a sheet as its tracks; listChanged
    // when any was new.
    void AppendPaths(const QStringList& paths);
    // The same for entries already turned into tracks (CAlbumTracks), which join as they are.
    void AppendEntries(const QStringList& entries);
    // As a single file added by the user: one already listed is not added again, and said so.
    void AddSingleFile(const QString& path);
    // Takes the first entry equal to path out of the list.
    void RemoveEntry(const QString& path);
    void ClearPaths();
    // Takes out one entry per count of each missing path, the first equal ones.
    void RemoveMissing(const QHash<QString, int>& missing);

    // --- reading the playlist file
    // Reads filePath now, or on a worker when later; a later list is taken by AwaitPlaylist.
    void LoadPlaylist(const QString& filePath, bool later);
    bool IsPlaylistPending() const { return m_playlistLoader.IsPending(); }
    // A list still being read is taken now, waiting for the worker up to the loader's bound
    // (past it the list counts as not read: an empty Refused list); every use of the list that
    // may come before the worker's report goes through here. Resumes the last song unless the
    // player is closing.
    void AwaitPlaylist();
    // From here on a list taken late is kept, but nothing starts playing: neither the last song
    // nor, at a song's end, the next one.
    void Close();

    // --- the folder scan
    // Starts scanning folder into the playlist; false while another scan runs.
    bool StartFolderScan(const QString& folder);
    void RequestScanStop() { m_scanner.RequestStop(); }
    // Stops a running scan, waiting a little for its worker; nothing of the scan reaches the
    // playlist after, so it is then safe to save, even while the worker is stuck in a folder.
    void StopScan() { m_scanner.Stop(); }
    bool IsScanRunning() const { return m_scanner.IsRunning(); }
    const QString& ScanFolder() const { return m_strScanFolder; }

    // --- the play mode
    int PlayMode() const { return m_nPlayMode; }
    // 0..3; another number is passed over.
    void SetPlayMode(int mode);
    // The song that follows the open one in the play mode; empty when none does.
    QString GetNextSong();

    // --- the song in hand
    // Opens path on the device; on failure stops and reports openFailed, and returns false.
    bool OpenSong(const QString& path);
    // OpenSong, then PlayCurrent when it opened.
    bool PlaySong(const QString& path);
    // A song the user opened: it becomes the title, opens and plays.
    void OpenAndPlay(const QString& path);
    // Plays the open song from where it stands.
    void PlayCurrent();
    // Pauses a playing song, or resumes a paused one.
    void OnPause();
    void Stop();
    void OnPrev();
    void OnNext();
    // The end check: at the song's end, or with nothing open, the next song by the play mode,
    // or the stop.
    void PlayOnIfEnded();
    // Plays on from share (0..1) of the song's length.
    void SeekToRatio(double share);
    // When the settings ask for it, plays the last song on.
    void ResumeLastSong();
    // Where in the last song the resume plays on from, in milliseconds (0: its start).
    void SetResumePosition(quint32 ms) { m_nResumePosition = ms; }

    // A song is in hand (playing, paused or just ended): its tick is wanted.
    bool IsInHand() const { return m_bInHand; }
    // Sound comes out (not paused, not stopped).
    bool IsPlaying() const { return m_bPlaying != 0; }
    // Pause was asked last, so the next OnPause resumes.
    bool IsPauseOffered() const { return !m_bPaused; }
    // Pause and resume apply: set from IsPlaying when a song starts, seeks or stops.
    bool CanPause() const { return m_bCanPause; }
    void UpdatePauseButton();
    // The song the user opened last by name, or empty.
    const QString& Title() const { return m_strTitle; }
    // The sound output has no sound server (told by the engine); the song waits where its
    // sound broke off.
    bool IsOutputLost() const { return m_bOutputLost; }
    // The path the device holds (the open song, or the one that was open last).
    QString CurrentPath() const { return m_mci.GetPath(); }
    // The tags of CurrentPath(), read the first time they are asked for after a change of song.
    const CTagInfo& CurrentTags() const;
    // What the user reads for a song: a track's title and performer from its sheet, any other
    // song's readable path.
    QString SongName(const QString& path) const { return m_titles.SongName(path); }
    // A track's row text, "NN 标题"; empty for an entry that is no track.
    QString RowName(const QString& path) const { return m_titles.RowName(path); }
    // A track's texts from its sheet; null for any other song.
    std::optional<CTrackTexts> TrackTexts(const QString& path) const
    {
        return m_titles.TextsOf(path);
    }
    // The encoding the user chose for a sheet's text, null where it is guessed. Setting it reads
    // the sheet again and says sheetEncodingChanged.
    std::optional<TextEncoding> SheetEncoding(const QString& sheet) const
    {
        return m_titles.EncodingOf(sheet);
    }
    void SetSheetEncoding(const QString& sheet, std::optional<TextEncoding> encoding);
    const QHash<QString, TextEncoding>& SheetEncodings() const { return m_titles.Encodings(); }
    // The tracks' texts as the player reads them, for the windows that name them too.
    const CTrackTitles& Titles() const { return m_titles; }

    // The row the user chose in the list, and the row the cursor stands on.
    const QString& Selected() const { return m_strSelected; }
    void SetSelected(const QString& path) { m_strSelected = path; }
    // Who tells which row the cursor stands on (the view does); none: no row.
    void SetCursorSong(std::function<QString()> cursorSong)
    {
        m_cursorSong = std::move(cursorSong);
    }
    // What a Play with nothing open starts: the open song, the cursor's, the last, the first.
    QString IdleSong() const;

    // --- volume
    // 0..1000.
    int Volume() const { return m_nVolume; }
    void SetVolume(int volume);
    void Mute() { SetVolume(0); }

    // --- sound
    // ReplayGain and the equalizer as the settings say, for the open song and every later one.
    void ApplySoundSettings(const CSoundSettings& settings);
    // Applies to the open song at once and to every later one.
    void SetReplayGain(ReplayGainMode mode, double preampDb);
    void SetEqualizer(const EqualizerSettings& settings) { m_mci.SetEqualizer(settings); }
    // Where a song's ReplayGain and album come from: by default its tags (with a bound on the
    // read), and for a track of an album image its cue sheet's REM REPLAYGAIN_* lines.
    using ReplayGainSource = std::function<CReplayGainReader::Result(const QString& path)>;
    void SetReplayGainSource(ReplayGainSource source) { m_replayGainSource = std::move(source); }

signals:
    // Playing, paused, stopped, another song or another play mode.
    void stateChanged();
    // The play mode was set (by any of the player's views).
    void playModeChanged(int mode);
    // A song started playing from its open (not a resume).
    void songStarted();
    // The user's stop, or a failed open.
    void stopped();
    // A song ended; next is what follows (empty when nothing does).
    void songEnded(const QString& next);
    // The texts of the sheet's tracks are read in another encoding now.
    void sheetEncodingChanged(const QString& sheet);
    // A seek was done.
    void seeked();
    // The open song's length turned out other than it said at its open.
    void lengthChanged();
    void volumeChanged(int volume);
    // IsOutputLost changed.
    void outputAvailabilityChanged();
    // A song could not be opened; error.path is the path as the program holds it.
    void openFailed(const CAudioError& error);
    void boundaryReached(CPlayer::Boundary boundary);
    void alreadyListed(const QString& path);
    // Paths were appended (not by the scan); the whole list is worth showing again.
    void listChanged();
    // A playlist file was read and taken as the list.
    void playlistTaken(CPlaylistFile::Status status);
    void scanStarted();
    void scanProgress(const CScanProgress& progress);
    // A folder scan covered its whole tree (not after a stop request).
    void scanFinished();

private:
    void ConnectDevice();
    void TakePlaylist(CPlaylistFile::Result result);
    // Opens a path, or the track of an image that a track entry names.
    bool OpenOnDevice(const QString& path, CAudioError* error);
    // Where the entry's track lies, as its sheet tells (read within the sheet reader's bound);
    // null when it no longer does.
    std::optional<TrackSpanAt> SpanOf(const CTrackEntry& track) const;
    // Tells the device the song that follows the open track when it is the next track of the
    // same image, so that it plays on into it without a gap.
    void ArmFollowingTrack();
    void OnTrackContinued();
    void OnSongEnded();
    // In a song's last seconds: opens what the play mode plays next, to follow without a gap.
    void QueueNextSong();
    // What a song that starts playing (opened, or following without a gap) changes and tells.
    void StartedPlaying();
    // Tells the change to a queued song once it is heard.
    void TakeHeardAdvance();
    void OnScanEvents(const ScanBatch& events);
    // Reads the open song's ReplayGain (and in Auto its neighbours' albums) and applies it.
    void TakeSongGain();
    CReplayGainReader::Result ReadSongGain(const QString& path) const;
    void ApplySongGain();

    CMci m_mci;
    CPathList m_arrPaths;
    // Beside m_arrPaths for IsInPlaylist; appends are picked up by itself, every other change
    // of m_arrPaths is reported to it (Removed, Clear or Rebuild).
    mutable CPathIndex m_pathIndex;
    CPlaylistLoader m_playlistLoader;
    CFolderScanner m_scanner;
    QString m_strScanFolder;
    int m_nPlayMode = 0;
    int m_nVolume = 0;
    QString m_strLastSong;
    bool m_bLastSongFunctional = false;
    QString m_strSelected;
    std::function<QString()> m_cursorSong;
    quint32 m_nResumePosition = 0;
    QString m_strTitle;
    int m_bPlaying = 0;
    bool m_bPaused = false;
    bool m_bCanPause = false;
    bool m_bInHand = false;
    bool m_bClosed = false;
    bool m_bOutputLost = false;
    // CurrentTags() of m_tagsPath.
    mutable QString m_tagsPath;
    mutable CTagInfo m_currentTags;
    CTrackTitles m_titles;
    ReplayGainMode m_replayGainMode = ReplayGainMode::Off;
    double m_dReplayGainPreamp = 0.0;
    ReplayGainSource m_replayGainSource = [this](const QString& path) {
        return ReadSongGain(path);
    };
    // The open song's ReplayGain, and whether a neighbour in the list is of its album.
    ReplayGainTags m_songGain;
    bool m_bAlbumAround = false;
};
