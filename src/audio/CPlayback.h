#pragma once

#include "audio/CSampleConverter.h"
#include "audio/IAudioDecoder.h"
#include "audio/SampleTap.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class IAudioOutput;

// One open file: its decoder and the thread that decodes, converts, applies the volume and
// writes to the output. Waits at its start until Play. The owner calls it from one thread; the
// state it shares with the playback thread is guarded here.
//
// A file on a file system whose reads block (a dead network share, a failing stick) can hold the
// playback thread in a read for as long as the kernel likes, so the owner never waits for it
// without a bound: Release waits a while, then lets the thread go on alone. The threads share
// the ownership of this object, so a read that returns late still finds its decoder and buffers;
// what the owner only lends (the output, the tap, the end handler) they touch only while
// holding m_ownerMutex and not once Release has taken it back.
class CPlayback : public std::enable_shared_from_this<CPlayback>
{
public:
    // `output` is open in the converter's target format and stays so until Release returns.
    static std::shared_ptr<CPlayback> Start(std::unique_ptr<IAudioDecoder> decoder,
                                            std::unique_ptr<CSampleConverter> converter,
                                            IAudioOutput& output, float gain, SampleTap tap);
    ~CPlayback();
    CPlayback(const CPlayback&) = delete;
    CPlayback& operator=(const CPlayback&) = delete;

    // How long before the end of a file's data the near-end handler is called.
    static constexpr int kNearEndSeconds = 3;
    // At the end of the data with nothing queued, how much left in the output ends the wait for
    // the owner's queue; and how often the end looks again meanwhile.
    static constexpr int kHoldMs = 150;
    static constexpr std::chrono::milliseconds kEndPoll{5};

    // Stops the threads and waits up to `bound` for them to end; a thread still stuck in the
    // file then finishes on its own, later, without touching the output, the tap or the end
    // handler again. Afterwards the owner may close the output. Call once, last.
    void Release(std::chrono::milliseconds bound);

    void Play();
    void Pause();
    void Resume();
    void Seek(quint32 ms);
    void SetGain(float gain) { m_gain = gain; }
    void SetTap(SampleTap tap);
    // Called on the playback thread each time the file has played to its end, after IsAtEnd
    // says so, and when a queued file's first sample is heard (TakeAdvance). Set once, before
    // Play.
    void SetEndHandler(std::function<void()> handler);
    // Called on the playback thread once the file's last seconds are being decoded, so that the
    // owner can queue what follows. Set once, before Play.
    void SetNearEndHandler(std::function<void()> handler);
    // Asked on the playback thread when the decoder's data ends: true when it has moved the
    // decoder on to more data that follows without a gap (the next track of the same image).
    // Playback then goes on with no drain and no new stream, the position and length start
    // again from the decoder's, and onContinued is called. Set once, before Play.
    void SetContinuation(std::function<bool(IAudioDecoder&)> next,
                         std::function<void()> onContinued);
    // Called on the length scan's thread when the scan found a length other than the one the
    // file announced, never after Release. Set once, before Play.
    void SetLengthHandler(std::function<void()> handler);

    // Queues `next` to play from the sample after this file's last one, in the same stream. False
    // (and `next` dropped) when its format differs, a file is queued already, or this one's end
    // has been reached.
    bool Queue(std::unique_ptr<IAudioDecoder> next);
    // The owner's answer to the near-end handler when it queues nothing: the end of the data
    // need not wait for a queue any longer.
    void NothingFollows();
    // Drops a queued file whose samples have not yet gone to the output; false when one is left,
    // already on its way.
    bool CancelQueued();
    // True once since the queued file's first sample was heard: from then on it is the file
    // this playback plays, its length and position are the ones told.
    bool TakeAdvance();

    // Non-const: reading the clock may find that the queued file is now heard.
    quint32 LengthMs();
    quint32 PositionMs();
    bool IsAtEnd() const;
    bool IsPaused() const;

private:
    CPlayback(std::unique_ptr<IAudioDecoder> decoder, std::unique_ptr<CSampleConverter> converter,
              IAudioOutput& output, float gain, SampleTap tap);
    void Run();
    // Ends a thread's share: counted out under m_mutex, so Release knows when none is left.
    void ThreadDone();
    void ResumeLocked();
    void SetInterruptLocked();
    // Queues one block; false when the output gave up on it.
    bool Deliver(float* samples, qint64 frames);
    void FinishLocked();
    // Makes the queued file the one heard once the output's clock has passed the join (or at
    // once when `force`); true when it did.
    bool AdvanceIfHeardLocked(bool force);
    // Drops the queued file unless the playback thread reads it; true when none is left.
    bool DropQueuedLocked();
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

    // Held by the playback thread whenever it uses what the owner lends: the output, the tap and
    // the end handler; let go only around the decoder's reads and seeks, which may block on the
    // file. Release takes it to set m_released.
    std::mutex m_ownerMutex;
    bool m_released = false;

    // Lock order: m_ownerMutex, then m_mutex, then the output's own lock (the PulseAudio
    // main-loop lock), which the output calls made under m_mutex take; never the other way round.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<const SampleTap> m_tap;
    std::function<void()> m_onEnd;
    std::function<bool(IAudioDecoder&)> m_continue;
    std::function<void()> m_onContinued;
    std::function<void()> m_onLength;
    // Held by the length scan while it calls m_onLength; Release passes through it once it has
    // set m_quit, so no call is under way when it returns. Taken before m_mutex.
    std::mutex m_lengthHandlerMutex;
    bool m_started = false;
    bool m_paused = false;
    bool m_atEnd = false;
    bool m_quit = false;
    // Threads started and not yet done (the playback thread, the length scan).
    int m_runningThreads = 0;
    std::optional<qint64> m_pendingSeek;
    // Source frame heard when the output's clock read 0.
    qint64 m_baseFrame = 0;
    qint64 m_lengthFrames = 0;
    // The data has ended with nothing queued: the rest drains, nothing more can be queued.
    bool m_endOfData = false;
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

    // What follows this file in the same stream. Set by the owner; once m_nextReading, read by
    // the playback thread, and dropped only by it.
    std::unique_ptr<IAudioDecoder> m_next;
    qint64 m_nextLengthFrames = 0;
    bool m_nextLengthKnown = true;
    bool m_nextLengthFromData = false;
    IAudioDecoder::LengthScan m_nextLengthScan;
    // The playback thread decodes m_next: its first sample is the output's frame m_joinFrame.
    bool m_nextReading = false;
    // A seek or a cancel wants m_next gone while the playback thread reads it.
    bool m_dropNext = false;
    qint64 m_joinFrame = 0;
    // Output frames handed to the output since its clock last read 0.
    qint64 m_delivered = 0;
    // The queued file became the heard one, and TakeAdvance has not yet said so.
    bool m_advanced = false;
    // Files gone from use, destroyed by the playback thread outside the locks.
    std::vector<std::unique_ptr<IAudioDecoder>> m_retired;
    std::function<void()> m_onNearEnd;
    bool m_nearEndTold = false;
    // The owner was told of the end and has not answered (Queue or NothingFollows) yet: the end
    // of the data awaits its answer while the output has more than kHoldMs left to play.
    bool m_awaitQueue = false;
    // Counts the files played, so a late length scan finds whether its file is still the one.
    int m_song = 0;

    // Joined by Release when they end within its bound, detached otherwise.
    std::thread m_thread;
    // Started by the playback thread while it holds m_ownerMutex.
    std::vector<std::thread> m_scanThreads;
};
