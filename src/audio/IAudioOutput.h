#pragma once

#include "audio/AudioFormat.h"

#include <QtGlobal>

#include <atomic>
#include <functional>

// A sound output that plays one stream of interleaved float samples at a time. Write and Drain
// run on the playback thread and block on the output; every other call may come from any thread.
class IAudioOutput
{
public:
    virtual ~IAudioOutput() = default;

    // The format this output plays for a source of the given format; the engine converts to it.
    virtual AudioFormat Accept(const AudioFormat& source) const = 0;
    // Starts a stream in `format` (one the output accepted), paused until samples arrive.
    virtual bool Open(const AudioFormat& format) = 0;
    virtual void Close() = 0;

    // Blocks until every frame is queued, `cancel` turns true (after Wake), or the output breaks;
    // while the sound server is away it waits for it. Returns false when not everything was queued.
    virtual bool Write(const float* samples, qint64 frames, const std::atomic<bool>& cancel) = 0;
    // Blocks until everything queued has been heard, also across a lost sound server; false when
    // cancelled or broken.
    virtual bool Drain(const std::atomic<bool>& cancel) = 0;
    // Hands on what Write kept back to pass on in larger pieces, without waiting: for a pause in
    // the writes, after which the clock must reach the last frame written.
    virtual void Push() {}
    // Drops everything queued and restarts the played-frame count at 0.
    virtual void Flush() = 0;
    virtual void SetPaused(bool paused) = 0;
    // Frames heard since Open or the last Flush: the output's clock.
    virtual qint64 PlayedFrames() const = 0;
    // Makes a blocked Write or Drain look at its cancel flag again.
    virtual void Wake() = 0;
    // True once the stream failed for good (the sound server refused it).
    virtual bool IsBroken() const = 0;
    // Told false when the output loses its sound server and true when it has one again, on the
    // output's own thread. An output that plays on from where the sound broke off reports it.
    // Set once, before the first Open.
    virtual void SetAvailabilityHandler(std::function<void(bool available)> handler)
    {
        Q_UNUSED(handler);
    }
    // Sets the volume (0..1) of this stream and of every later one and returns true when the
    // output applies it itself, at once; false when the engine has to scale the samples.
    virtual bool ApplyGain(float gain)
    {
        Q_UNUSED(gain);
        return false;
    }
};
