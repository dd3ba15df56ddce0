#pragma once

#include "audio/AudioOutputKind.h"
#include "audio/CAudioError.h"
#include "audio/CDecoderPlugin.h"
#include "audio/CTimedOpener.h"
#include "audio/EqualizerSettings.h"
#include "audio/SampleTap.h"
#include "audio/TrackSpan.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class CPlayback;
class IAudioOutput;

// The playback engine behind CMci: one sound output for its whole life and at most one open
// file, played by its own thread. No call waits without a bound on a thread that reads the file.
class CAudioEngine
{
public:
    // How long Open waits for a file's probe before it gives the file up.
    static constexpr std::chrono::milliseconds kOpenBound{3000};
    // How long closing a file waits for its playback thread before leaving it to end alone.
    static constexpr std::chrono::milliseconds kCloseBound{300};

    // The program's output of that kind, on the real clock.
    static std::unique_ptr<IAudioOutput> MakeOutput(AudioOutputKind kind);

    explicit CAudioEngine(AudioOutputKind output);
    explicit CAudioEngine(std::unique_ptr<IAudioOutput> output);
    ~CAudioEngine();
    CAudioEngine(const CAudioEngine&) = delete;
    CAudioEngine& operator=(const CAudioEngine&) = delete;

    // Closes the open file and opens path; on failure false and *error set (when given). With a
    // span, only that track of the image plays, as if it were the whole file.
    bool Open(const QString& path, CAudioError* error, const TrackSpanAt& span = {});
    void Close();
    void Play();
    void Pause();
    void Resume();
    void Seek(quint32 ms);
    // 0..1, for this file and every later one.
    void SetGain(float gain);
    // The open song's own factor (its ReplayGain), applied with the volume; reset to 1 by Open.
    void SetSongGain(float gain);
    // For this file and every later one.
    void SetEqualizer(const EqualizerSettings& settings);
    void SetSampleTap(SampleTap tap);
    void SetPluginDirs(const QStringList& dirs) { m_plugin->SetSearchDirs(dirs); }
    // Called on the playback thread whenever a file opened later has played to its end.
    void SetEndHandler(std::function<void()> onEnd) { m_onEnd = std::move(onEnd); }
    // Called on the playback thread when a file opened later is in its last seconds.
    void SetNearEndHandler(std::function<void()> onNearEnd) { m_onNearEnd = std::move(onNearEnd); }
    // Opens path to follow the open file without a gap, in the same stream; false when it cannot
    // open, has another format, or the open file has already ended.
    bool QueueNext(const QString& path);
    // Drops a queued file whose samples have not gone to the output yet; false when one is
    // left, already on its way.
    bool CancelNext();
    // The answer to the near-end handler when nothing is queued.
    void NothingFollows();
    // True once since the queued file's first sample was heard; it is then the open file.
    bool TakeAdvance();
    // Called on a worker thread when a pass over a file opened later corrected its length.
    void SetLengthHandler(std::function<void()> onLength) { m_onLength = std::move(onLength); }
    // Told false, on the output's thread, when the sound output loses its server (a song open
    // then waits where the sound broke off) and true when it has one again. Set before Open.
    void SetAvailabilityHandler(std::function<void(bool available)> handler);

    // The track that follows the open one in its image, to play on into without a gap when the
    // open one ends; onContinued is called on the playback thread once it did. An empty span
    // takes it back. Only for a track opened with a span; forgotten by the next Open.
    void SetFollowing(TrackSpanAt span, std::function<void()> onContinued);

    bool IsOpen() const { return m_playback != nullptr; }
    quint32 LengthMs() const;
    quint32 PositionMs() const;
    bool IsAtEnd() const;
    bool IsPaused() const;

private:
    bool OpenFile(const QString& path, CAudioError& error, const TrackSpanAt& span);
    // Ends the open file's playback; the output stays open.
    void ReleasePlayback();
    // What the playback multiplies the samples by.
    float SampleGain() const;
    // Hands the volume times the song's gain to whichever applies it.
    void ApplyGain();

    std::unique_ptr<IAudioOutput> m_output;
    // Shared with probes that outlive their bound.
    std::shared_ptr<CDecoderPlugin> m_plugin = std::make_shared<CDecoderPlugin>();
    CTimedOpener m_opener;
    float m_gain = 1.0f;
    float m_songGain = 1.0f;
    EqualizerSettings m_equalizer;
    // The output applies m_gain itself; the samples go to it unscaled.
    bool m_outputAppliesGain = false;
    SampleTap m_tap;
    std::function<void()> m_onEnd;
    std::function<void()> m_onNearEnd;
    // Shared with the open track's playback thread, which takes the span at the track's end.
    struct Following
    {
        std::mutex mutex;
        TrackSpanAt span;
        std::function<void()> onContinued;
    };
    std::shared_ptr<Following> m_following;
    std::function<void()> m_onLength;
    std::shared_ptr<CPlayback> m_playback;
};
