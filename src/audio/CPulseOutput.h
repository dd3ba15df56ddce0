#pragma once

#include "audio/IAudioOutput.h"

#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

// Plays through the PulseAudio client library (PipeWire serves the same protocol on current
// desktops). One connection to the server for the life of the object, made on the first Open and
// made again after the server went away; one playback stream per open file.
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
    void Flush() override;
    void SetPaused(bool paused) override;
    qint64 PlayedFrames() const override;
    void Wake() override;
    bool IsBroken() const override;
    bool ApplyGain(float gain) override;

private:
    // The helpers below run with the main loop locked.
    bool ConnectLocked();
    void DisconnectLocked();
    void CloseStreamLocked();
    bool StreamReadyLocked() const;
    size_t FrameBytes() const;
    // What the server asks for at a time.
    size_t RefillBytes() const;
    // Bytes the server takes now, whole frames; -1 on a failed stream.
    size_t WritableLocked() const;
    // Hands the first `bytes` of the staged samples to the server.
    bool WriteStagedLocked(size_t bytes);
    void CorkLocked(bool cork);
    // Reads the server's clock into m_lastPlayed, when it has one.
    void ReadClockLocked() const;

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamEvent(pa_stream* stream, void* self);
    static void OnStreamRequest(pa_stream* stream, size_t bytes, void* self);
    static void OnOperationDone(pa_stream* stream, int success, void* self);

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    AudioFormat m_format;
    // The volume of the stream and of every later one, applied by the server.
    float m_gain = 1.0f;
    // Samples waiting for the server's next request, so it gets them in one write.
    std::vector<char> m_staged;
    // Bytes the server would take when last asked; 0 when unknown.
    size_t m_roomSeen = 0;
    bool m_paused = false;
    // Frames queued since Open or the last Flush.
    qint64 m_written = 0;
    // Last clock reading, kept while the server has not yet answered after a flush.
    mutable qint64 m_lastPlayed = 0;
};
