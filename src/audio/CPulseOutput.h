#pragma once

#include "audio/IAudioOutput.h"

#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;

// Plays through the PulseAudio client library (PipeWire serves the same protocol on current
// desktops). One connection to the server for the life of the object, made on the first Open and
// made again, in the background, whenever the server went away; one playback stream per open
// file. No call waits for the server: the stream attaches once a server answers, and a stream cut
// off by a lost server is made again and plays on from what had been heard.
class CPulseOutput : public IAudioOutput
{
public:
    CPulseOutput();
    ~CPulseOutput() override;
    CPulseOutput(const CPulseOutput&) = delete;
    CPulseOutput& operator=(const CPulseOutput&) = delete;

    AudioFormat Accept(const AudioFormat& source) const override;
    bool Open(const AudioFormat& format) override;
    void Close() override;
    bool Write(const float* samples, qint64 frames, const std::atomic<bool>& cancel) override;
    bool Drain(const std::atomic<bool>& cancel) override;
    void Push() override;
    void Flush() override;
    void SetPaused(bool paused) override;
    qint64 PlayedFrames() const override;
    void Wake() override;
    bool IsBroken() const override;
    bool ApplyGain(float gain) override;
    void SetAvailabilityHandler(std::function<void(bool available)> handler) override;

private:
    // The helpers below run with the main loop locked.
    // Starts a connection; its outcome comes to OnContextState, or to OnTimer when it takes too
    // long.
    void StartConnectLocked();
    void DisconnectLocked();
    // Runs OnTimer after `usec`.
    void ArmTimerLocked(quint64 usec);
    void DisarmTimerLocked();
    // Starts the stream of m_format; false when the server refused it at once.
    bool CreateStreamLocked();
    // Forgets the stream and whatever it held.
    void CloseStreamLocked();
    // Forgets the stream only.
    void DropStreamLocked();
    // Drops what is queued and restarts the played-frame count at 0.
    void FlushLocked();
    // Makes the ready stream the new file's: flushed and playing.
    void RestartStreamLocked();
    // The server went away with the stream: what it had not played yet is staged again, so the
    // next stream starts where the sound broke off.
    void RequeueUnheardLocked();
    void ReportAvailableLocked(bool available);
    // Waits until the stream is ready; false when cancelled or no stream is coming.
    bool AwaitStreamLocked(const std::atomic<bool>& cancel);
    bool StreamReadyLocked() const;
    size_t FrameBytes() const;
    // What the server asks for at a time.
    size_t RefillBytes() const;
    // Bytes the server takes now, whole frames; -1 on a failed stream.
    size_t WritableLocked() const;
    // Hands the first `bytes` of the staged samples to the server.
    bool WriteStagedLocked(size_t bytes);
    void CorkLocked(bool cork);
    // Sets the stream's volume to m_gain.
    void ApplyGainLocked();
    // Reads the server's clock into m_lastPlayed, when it has one.
    void ReadClockLocked() const;

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamEvent(pa_stream* stream, void* self);
    static void OnStreamRequest(pa_stream* stream, size_t bytes, void* self);
    static void OnOperationDone(pa_stream* stream, int success, void* self);
    static void OnTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                        void* self);

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    // Retries a lost connection and bounds a connection that does not answer.
    pa_time_event* m_timer = nullptr;
    std::function<void(bool)> m_onAvailability;
    // The last availability told; a server is taken to be there until it fails.
    bool m_available = true;
    // A file is open (Open without Close): a stream is wanted whenever a server answers.
    bool m_wanted = false;
    // The server refused the stream of the open file.
    bool m_refused = false;
    AudioFormat m_format;
    // The volume the stream was made with.
    float m_streamGain = 1.0f;
    // The volume of the stream and of every later one, applied by the server.
    float m_gain = 1.0f;
    // Samples waiting for the server's next request, so it gets them in one write.
    std::vector<char> m_staged;
    // The latest samples handed to the server, ending at m_written: what a stream lost with its
    // server may not have played yet.
    std::vector<char> m_history;
    // Bytes the server would take when last asked; 0 when unknown.
    size_t m_roomSeen = 0;
    bool m_paused = false;
    // Frames queued since Open or the last Flush.
    qint64 m_written = 0;
    // Frames heard before the current stream began (after Open or a Flush: 0).
    qint64 m_streamBase = 0;
    // Last clock reading, kept while the server has not yet answered after a flush.
    mutable qint64 m_lastPlayed = 0;
};
