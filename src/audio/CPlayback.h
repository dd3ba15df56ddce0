#pragma once

#include "audio/CSampleConverter.h"
#include "audio/IAudioDecoder.h"
#include "audio/SampleTap.h"

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class IAudioOutput;

// One open file: its decoder and the thread that decodes, converts, applies the volume and
// writes to the output. Waits at its start until Play. The owner calls it from one thread; the
// state it shares with the playback thread is guarded here.
class CPlayback
{
public:
    // `output` is open in the converter's target format and outlives this object.
    CPlayback(std::unique_ptr<IAudioDecoder> decoder, std::unique_ptr<CSampleConverter> converter,
              IAudioOutput& output, float gain, SampleTap tap);
    ~CPlayback();
    CPlayback(const CPlayback&) = delete;
    CPlayback& operator=(const CPlayback&) = delete;

    void Play();
    void Pause();
    void Resume();
    void Seek(quint32 ms);
    void SetGain(float gain) { m_gain = gain; }
    void SetTap(SampleTap tap);
    // Called on the playback thread each time the file has played to its end, after IsAtEnd
    // says so. Set once, before Play.
    void SetEndHandler(std::function<void()> handler);

    quint32 LengthMs() const;
    quint32 PositionMs() const;
    bool IsAtEnd() const;
    bool IsPaused() const;

private:
    void Run();
    void ResumeLocked();
    void SetInterruptLocked();
    // Queues one block; false when the output gave up on it.
    bool Deliver(float* samples, qint64 frames);
    void FinishLocked();
    void NotifyEnd() const;
    quint32 FramesToMs(qint64 frames) const;
    // Runs the decoder's length scan, if it has one, beside the playback.
    void StartLengthScan();

    std::unique_ptr<IAudioDecoder> m_decoder;
    IAudioOutput& m_output;
    std::unique_ptr<CSampleConverter> m_converter;
    const AudioFormat m_sourceFormat;
    const AudioFormat m_outputFormat;
    std::atomic<float> m_gain;

    // Lock order: m_mutex first, then the output's own lock (the PulseAudio main-loop lock),
    // which the output calls made under m_mutex take; never the other way round.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<const SampleTap> m_tap;
    std::function<void()> m_onEnd;
    bool m_started = false;
    bool m_paused = false;
    bool m_atEnd = false;
    bool m_quit = false;
    std::optional<qint64> m_pendingSeek;
    // Source frame heard when the output's clock read 0.
    qint64 m_baseFrame = 0;
    qint64 m_lengthFrames = 0;
    // Set while a seek or the end waits, so a blocked write lets go.
    std::atomic<bool> m_interrupt{false};

    // The file's end was reached: m_lengthFrames is what the data holds, whatever a scan says.
    bool m_lengthFromData = false;
    // False while m_lengthFrames is an estimate that a scan will correct; seeks then go beyond
    // it, as the estimate may fall short.
    bool m_lengthKnown = true;
    // Set once the length scan is no longer wanted (the file closes).
    std::atomic<bool> m_scanCancel{false};
    // Taken by the playback thread when the first samples are out; empty afterwards.
    IAudioDecoder::LengthScan m_lengthScan;

    std::thread m_thread;
    // Started by the playback thread, joined by the destructor after m_thread.
    std::thread m_scanThread;
};
