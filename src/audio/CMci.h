#pragma once

#include "audio/AudioOutputKind.h"
#include "audio/CAudioError.h"
#include "audio/SampleTap.h"
#include "audio/TrackSpan.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <future>
#include <memory>

class CAudioEngine;
class IAudioOutput;

// The program's only access to audio: one open file at a time, its transport, its length and
// position in milliseconds, and the time texts built from them.
class CMci : public QObject
{
    Q_OBJECT

public:
    static constexpr int MCI_STATUS_LENGTH = 1;
    static constexpr int MCI_STATUS_POSITION = 2;

    explicit CMci(AudioOutputKind output = AudioOutputKind::Pulse);
    // Plays to the given output, e.g. a null output on a clock a test steps.
    explicit CMci(std::unique_ptr<IAudioOutput> output);
    ~CMci() override;
    CMci(const CMci&) = delete;
    CMci& operator=(const CMci&) = delete;

    // Closes the previous file and opens path, waiting at its start. On failure returns false
    // and sets *error to why; the path is kept either way.
    bool Open(const QString& path, CAudioError* error = nullptr);
    // Opens one track of the image file as the song path names (a playlist's track entry):
    // length, position, seek and end are the track's.
    bool OpenTrack(const QString& path, const QString& image, const TrackSpanAt& span,
                   CAudioError* error = nullptr);
    // The song path that is the next track of the open track's image: when the open track
    // ends, the same decoder plays on into it with no gap, GetPath becomes path and
    // trackContinued is emitted. An empty path takes it back; the next open forgets it.
    void SetFollowingTrack(const QString& path, const TrackSpanAt& span);
    void Play();
    void Pause();
    void Resume();
    // Stops and closes; the path stays so the caller still knows which song it was.
    void Stop();
    // Milliseconds for MCI_STATUS_LENGTH or MCI_STATUS_POSITION; 0 when nothing is open.
    quint32 GetStatus(int item) const;
    QString GetLengthText() const;
    QString GetPositionText() const;
    // 0..1000, applied as the engine's gain, which it keeps for files opened later.
    int SetVolume(int volume);
    QString GetPath() const;
    // Moves the open file to a millisecond position; does not change play/pause.
    void Seek(quint32 ms);

    // Opens path to follow the open file without a gap: its first sample follows the open
    // file's last in the same stream. False when it cannot (not openable, another format, the
    // open file already ended); the change then goes through Open as before.
    bool QueueNext(const QString& path);
    // The answer to nearingEnd when nothing is to follow: the file then ends without waiting.
    void NothingFollows();
    // The path queued by QueueNext and not yet heard; empty when none.
    QString QueuedPath() const { return m_strQueued; }
    // Takes back a queued file whose samples have not gone to the output yet.
    void CancelNext();
    // True once the queued file's first sample has been heard: it is then the open file (its
    // path, length and position). Asked by whoever acts on the song change.
    bool TakeAdvance();

    bool IsOpen() const;
    // True once an open file has played to its end (position == length).
    bool IsAtEnd() const;
    bool IsPaused() const;

    // Sees every block handed to the sound output (after the volume), on the playback thread;
    // for tests and benchmarks. Kept for files opened later.
    void SetSampleTap(SampleTap tap);
    // Where the FFmpeg decoder plug-in is looked for; the program's folder by default.
    void SetDecoderPluginDirs(const QStringList& dirs);
    // Opens the decoder and sound-server libraries on a worker thread, so that the first song
    // does not wait for them; they are opened on first use otherwise.
    void PreloadLibraries();

signals:
    // The open file has played to its end (IsAtEnd). Emitted on the playback thread: connect
    // it queued; by the time it arrives another file may be open.
    void ended();
    // The open file is in its last seconds: a next file queued now follows it without a gap.
    // Emitted on the playback thread: connect it queued, and answer with QueueNext or
    // NothingFollows; until then the end of the data waits for the answer. Nothing waits while
    // nothing is connected.
    void nearingEnd();
    // The sound output lost its server (false) or has one again (true). A song open meanwhile
    // waits where the sound broke off and plays on from there by itself. Emitted on the output's
    // thread: connect it queued.
    void outputAvailable(bool available);
    // The open track played on into the following one (SetFollowingTrack); on the owner's
    // thread, and GetPath names it already.
    void trackContinued();
    // From the playback thread, for the owner's thread; serial tells which open it was of.
    void continuedOnPlayback(quint64 serial);
    // The open file's length (MCI_STATUS_LENGTH) turned out other than it said at its open: a
    // pass over the file counted it. Emitted on a worker thread: connect it queued.
    void lengthChanged();

protected:
    // The end of the data waits for an answer to nearingEnd only once someone listens to it.
    void connectNotify(const QMetaMethod& signal) override;

private:
    void ConnectEngine();

    QString m_strPath;
    QString m_strQueued;
    // The queued file was heard and TakeAdvance has not said so yet.
    bool m_bAdvanced = false;
    QString m_strFollowing;
    // Counts the opens, so news from an earlier one's thread is told apart.
    quint64 m_nOpenSerial = 0;
    std::unique_ptr<CAudioEngine> m_engine;
    // Waited for on destruction.
    std::future<bool> m_preload;
};
