#include "audio/CPlayback.h"

#include "audio/IAudioOutput.h"

#include <algorithm>
#include <limits>
#include <vector>

std::shared_ptr<CPlayback> CPlayback::Start(std::unique_ptr<IAudioDecoder> decoder,
                                            std::unique_ptr<CSampleConverter> converter,
                                            IAudioOutput& output, float gain, SampleTap tap)
{
    // The constructor is private, so make_shared cannot reach it; the pointer is owned at once.
    std::shared_ptr<CPlayback> playback(
        new CPlayback(std::move(decoder), std::move(converter), output, gain, std::move(tap)));
    playback->m_runningThreads = 1;
    playback->m_thread = std::thread([self = playback] {
        self->Run();
        self->ThreadDone();
    });
    return playback;
}

CPlayback::CPlayback(std::unique_ptr<IAudioDecoder> decoder,
                     std::unique_ptr<CSampleConverter> converter, IAudioOutput& output, float gain,
                     SampleTap tap)
    : m_decoder(std::move(decoder)), m_output(output), m_converter(std::move(converter)),
      m_sourceFormat(m_decoder->Format()), m_outputFormat(m_converter->TargetFormat()),
      m_gain(gain), m_lengthFrames(std::max<qint64>(0, m_decoder->LengthFrames())),
      m_lengthScan(m_decoder->ExactLengthScan())
{
    m_lengthKnown = !m_lengthScan;
    SetTap(std::move(tap));
}

CPlayback::~CPlayback()
{
    // Only reached once every thread has let go of its share, so none of them uses this object
    // any more; one may still be on its way out, or be the one running this.
    if (m_thread.joinable())
        m_thread.detach();
    for (std::thread& scan : m_scanThreads) {
        if (scan.joinable())
            scan.detach();
    }
}

void CPlayback::Release(std::chrono::milliseconds bound)
{
    bool ended = false;
    {
        std::unique_lock lock(m_mutex);
        m_quit = true;
        SetInterruptLocked();
        m_scanCancel = true;
        m_changed.notify_all();
        lock.unlock();
        m_output.Wake();
        {
            std::lock_guard barrier(m_lengthHandlerMutex);
        }
        lock.lock();
        ended = m_changed.wait_for(lock, bound, [this] { return m_runningThreads == 0; });
    }
    // Waits only while the playback thread is inside the output (which the interrupt and Wake
    // above let go), the tap or the end handler, never while it is inside the file.
    std::lock_guard owner(m_ownerMutex);
    m_released = true;
    std::vector<std::thread*> threads{&m_thread};
    for (std::thread& scan : m_scanThreads)
        threads.push_back(&scan);
    for (std::thread* thread : threads) {
        if (!thread->joinable())
            continue;
        if (ended)
            thread->join();
        else
            thread->detach();
    }
}

void CPlayback::ThreadDone()
{
    std::lock_guard lock(m_mutex);
    --m_runningThreads;
    m_changed.notify_all();
}

void CPlayback::StartLengthScan()
{
    IAudioDecoder::LengthScan scan;
    int song = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_lengthScan)
            return;
        scan = std::move(m_lengthScan);
        m_lengthScan = nullptr;
        song = m_song;
        ++m_runningThreads;
    }
    m_scanThreads.emplace_back([self = shared_from_this(), scan = std::move(scan), song] {
        const qint64 frames = scan(self->m_scanCancel);
        std::lock_guard handlerLock(self->m_lengthHandlerMutex);
        std::function<void()> onLength;
        {
            std::lock_guard lock(self->m_mutex);
            // The file may have given way to the next one meanwhile.
            if (song == self->m_song) {
                if (frames > 0 && !self->m_lengthFromData && frames != self->m_lengthFrames) {
                    self->m_lengthFrames = frames;
                    if (!self->m_quit)
                        onLength = self->m_onLength;
                }
                self->m_lengthKnown = true;
            }
        }
        if (onLength)
            onLength();
        self->ThreadDone();
    });
}

void CPlayback::SetTap(SampleTap tap)
{
    std::lock_guard lock(m_mutex);
    // Deliver copies this pointer and calls the tap without the lock, so a tap replaced in
    // mid-call lives until that call returns.
    m_tap = tap ? std::make_shared<const SampleTap>(std::move(tap)) : nullptr;
}

void CPlayback::SetEndHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_onEnd = std::move(handler);
}

void CPlayback::SetNearEndHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_onNearEnd = std::move(handler);
}

bool CPlayback::Queue(std::unique_ptr<IAudioDecoder> next)
{
    // Another format cannot share the stream, nor the converter's state.
    if (!next || !(next->Format() == m_sourceFormat))
        return false;
    std::lock_guard lock(m_mutex);
    if (m_next || m_quit || m_atEnd || m_endOfData || m_pendingSeek)
        return false;
    m_nextLengthFrames = std::max<qint64>(0, next->LengthFrames());
    m_nextLengthScan = next->ExactLengthScan();
    m_nextLengthKnown = !m_nextLengthScan;
    m_nextLengthFromData = false;
    m_next = std::move(next);
    m_changed.notify_all();
    return true;
}

void CPlayback::NothingFollows()
{
    std::lock_guard lock(m_mutex);
    m_awaitQueue = false;
    m_changed.notify_all();
}

bool CPlayback::CancelQueued()
{
    std::lock_guard lock(m_mutex);
    return DropQueuedLocked();
}

bool CPlayback::DropQueuedLocked()
{
    if (!m_next)
        return true;
    // Once its samples are on their way, only a seek (which flushes them) takes it back.
    if (m_nextReading) {
        if (m_pendingSeek)
            m_dropNext = true;
        return false;
    }
    m_retired.push_back(std::move(m_next));
    m_nextLengthScan = nullptr;
    return true;
}

bool CPlayback::TakeAdvance()
{
    std::lock_guard lock(m_mutex);
    AdvanceIfHeardLocked(false);
    const bool advanced = m_advanced;
    m_advanced = false;
    return advanced;
}

bool CPlayback::AdvanceIfHeardLocked(bool force)
{
    if (!m_nextReading || m_dropNext)
        return false;
    if (!force && m_output.PlayedFrames() < m_joinFrame)
        return false;
    m_retired.push_back(std::move(m_decoder));
    m_decoder = std::move(m_next);
    // The clock keeps counting from the last flush; the new file's frame 0 sits at the join.
    m_baseFrame =
        -(m_joinFrame * m_sourceFormat.sampleRate / std::max(1, m_outputFormat.sampleRate));
    m_lengthFrames = m_nextLengthFrames;
    m_lengthKnown = m_nextLengthKnown;
    m_lengthFromData = m_nextLengthFromData;
    m_lengthScan = std::move(m_nextLengthScan);
    m_nextLengthScan = nullptr;
    m_nextReading = false;
    m_nearEndTold = false;
    m_advanced = true;
    ++m_song;
    return true;
}

void CPlayback::SetContinuation(std::function<bool(IAudioDecoder&)> next,
                                std::function<void()> onContinued)
{
    std::lock_guard lock(m_mutex);
    m_continue = std::move(next);
    m_onContinued = std::move(onContinued);
}

void CPlayback::SetLengthHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_onLength = std::move(handler);
}

void CPlayback::SetInterruptLocked()
{
    m_interrupt = m_quit || m_pendingSeek.has_value();
}

void CPlayback::Play()
{
    std::lock_guard lock(m_mutex);
    ResumeLocked();
    // A file that has played to its end stays there, as it does when it is played again.
    if (!m_started && !m_atEnd) {
        m_started = true;
        m_changed.notify_all();
    }
}

void CPlayback::Pause()
{
    std::lock_guard lock(m_mutex);
    if (!m_started || m_atEnd || m_paused)
        return;
    m_paused = true;
    m_output.SetPaused(true);
}

void CPlayback::Resume()
{
    std::lock_guard lock(m_mutex);
    ResumeLocked();
}

void CPlayback::ResumeLocked()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_output.SetPaused(false);
}

void CPlayback::Seek(quint32 ms)
{
    {
        std::lock_guard lock(m_mutex);
        // A seek in the last seconds takes back the early open; the file heard is the one moved.
        AdvanceIfHeardLocked(false);
        const qint64 frame = static_cast<qint64>(ms) * m_sourceFormat.sampleRate / 1000;
        m_pendingSeek = m_lengthKnown ? std::min(frame, m_lengthFrames) : frame;
        // Leaving the end makes the file wait for Play at its new place.
        if (m_atEnd) {
            m_atEnd = false;
            m_started = false;
        }
        SetInterruptLocked();
        DropQueuedLocked();
    }
    m_changed.notify_all();
    m_output.Wake();
}

quint32 CPlayback::FramesToMs(qint64 frames) const
{
    const qint64 ms = frames * 1000 / m_sourceFormat.sampleRate;
    return static_cast<quint32>(std::clamp<qint64>(ms, 0, std::numeric_limits<quint32>::max()));
}

quint32 CPlayback::LengthMs()
{
    std::lock_guard lock(m_mutex);
    AdvanceIfHeardLocked(false);
    return FramesToMs(m_lengthFrames);
}

quint32 CPlayback::PositionMs()
{
    std::lock_guard lock(m_mutex);
    AdvanceIfHeardLocked(false);
    if (m_pendingSeek)
        return FramesToMs(std::min(*m_pendingSeek, m_lengthFrames));
    if (m_atEnd)
        return FramesToMs(m_lengthFrames);
    const qint64 played = m_output.PlayedFrames() * m_sourceFormat.sampleRate /
                          std::max(1, m_outputFormat.sampleRate);
    return FramesToMs(std::min(m_baseFrame + played, m_lengthFrames));
}

bool CPlayback::IsAtEnd() const
{
    std::lock_guard lock(m_mutex);
    return m_atEnd;
}

bool CPlayback::IsPaused() const
{
    std::lock_guard lock(m_mutex);
    return m_paused;
}

void CPlayback::FinishLocked()
{
    m_atEnd = true;
    m_started = false;
    if (m_paused) {
        m_paused = false;
        m_output.SetPaused(false);
    }
}

void CPlayback::NotifyEnd() const
{
    // Called without m_mutex, so the handler may use methods that lock it. It must not destroy
    // this object, since the destructor would join the very thread the handler runs on.
    if (m_onEnd)
        m_onEnd();
}

bool CPlayback::Deliver(float* samples, qint64 frames)
{
    if (frames <= 0)
        return true;
    const float gain = m_gain;
    if (gain != 1.0f) {
        const qint64 count = frames * m_outputFormat.channels;
        for (qint64 i = 0; i < count; ++i)
            samples[i] *= gain;
    }
    std::shared_ptr<const SampleTap> tap;
    {
        std::lock_guard lock(m_mutex);
        tap = m_tap;
    }
    if (tap)
        (*tap)(samples, frames, m_outputFormat);
    if (!m_output.Write(samples, frames, m_interrupt))
        return false;
    std::lock_guard lock(m_mutex);
    m_delivered += frames;
    return true;
}

void CPlayback::Run()
{
    // About 20 ms per block: small enough for a quick start, large enough to keep calls few.
    const qint64 blockFrames = std::max(256, m_sourceFormat.sampleRate / 50);
    // The owner is told this long before the data ends, to queue what follows: longer than an
    // open takes, and the output still holds up to a second after the data ends.
    const qint64 leadFrames = static_cast<qint64>(m_sourceFormat.sampleRate) * kNearEndSeconds;
    // With nothing queued at the end of the data, the owner's answer is awaited until the output
    // has this little left to play.
    const qint64 holdFrames = static_cast<qint64>(m_outputFormat.sampleRate) * kHoldMs / 1000;
    std::vector<float> block(static_cast<size_t>(blockFrames * m_sourceFormat.channels));
    qint64 decodedFrame = 0;
    bool endOfData = false;
    std::unique_lock owner(m_ownerMutex);
    // Runs a decoder call, which may block on the file, without the owner's lock; false when the
    // owner has released this playback meanwhile: then nothing it lent may be touched.
    const auto inFile = [&](auto&& call) {
        owner.unlock();
        call();
        owner.lock();
        return !m_released;
    };

    for (;;) {
        std::optional<qint64> seek;
        std::vector<std::unique_ptr<IAudioDecoder>> retired;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] {
                return m_quit || m_pendingSeek.has_value() || (m_started && !m_atEnd);
            });
            if (m_quit)
                return;
            seek = m_pendingSeek;
            retired.swap(m_retired);
        }
        // Closing a file may touch it, so not while holding what the owner lent.
        if (!retired.empty() && !inFile([&] { retired.clear(); }))
            return;

        if (seek) {
            {
                std::lock_guard lock(m_mutex);
                if (m_nextReading) {
                    m_retired.push_back(std::move(m_next));
                    m_nextLengthScan = nullptr;
                    m_nextReading = false;
                    m_dropNext = false;
                }
                m_nearEndTold = false;
                m_awaitQueue = false;
                m_endOfData = false;
            }
            qint64 at = -1;
            if (!inFile([&] { at = m_decoder->Seek(*seek); }))
                return;
            m_converter->Reset();
            m_output.Flush();
            endOfData = at < 0;
            decodedFrame = at < 0 ? *seek : at;
            std::lock_guard lock(m_mutex);
            m_delivered = 0;
            m_endOfData = endOfData;
            // A newer seek that came meanwhile is taken on the next turn.
            if (m_pendingSeek == seek) {
                m_pendingSeek.reset();
                m_baseFrame = decodedFrame;
                SetInterruptLocked();
            }
            continue;
        }

        if (!endOfData) {
            IAudioDecoder* source = nullptr;
            bool readingNext = false;
            {
                std::lock_guard lock(m_mutex);
                readingNext = m_nextReading;
                source = readingNext ? m_next.get() : m_decoder.get();
            }
            qint64 frames = 0;
            if (!inFile([&] { frames = source->Read(block.data(), blockFrames); }))
                return;
            decodedFrame += frames;
            // Asked with the owner's lock held, as it is the owner's; the decoder only changes
            // its bounds, so the file is not touched. Only the file heard is a track of an image.
            if (frames <= 0 && !readingNext && m_continue && m_continue(*m_decoder)) {
                {
                    std::lock_guard lock(m_mutex);
                    // What the output plays from here on counts from the new data's start.
                    m_baseFrame -= decodedFrame;
                    m_lengthFrames = std::max<qint64>(0, m_decoder->LengthFrames());
                    m_nearEndTold = false;
                }
                decodedFrame = 0;
                if (m_onContinued)
                    m_onContinued();
                continue;
            }
            bool nearEnd = false;
            bool joined = false;
            bool waitHeard = false;
            bool waitQueue = false;
            {
                std::unique_lock lock(m_mutex);
                // The file read may have become the heard one meanwhile: then it is m_decoder.
                const bool next = m_nextReading && readingNext;
                if (frames <= 0) {
                    // The data, not the header, says where a damaged or truncated file ends.
                    (next ? m_nextLengthFrames : m_lengthFrames) = decodedFrame;
                    (next ? m_nextLengthFromData : m_lengthFromData) = true;
                    (next ? m_nextLengthKnown : m_lengthKnown) = true;
                    if (next) {
                        // A queued file shorter than what the output holds: once it is heard,
                        // what follows it can be queued in its turn.
                        waitHeard = true;
                    } else if (m_next && !m_nextReading) {
                        // The queued file's first sample follows this one's last.
                        m_nextReading = true;
                        m_joinFrame = m_delivered;
                        m_awaitQueue = false;
                        joined = true;
                    } else if (m_awaitQueue && !m_dropNext &&
                               m_delivered - m_output.PlayedFrames() > holdFrames) {
                        // The owner may still queue what follows while the output plays on.
                        waitQueue = true;
                    } else {
                        endOfData = true;
                        m_endOfData = true;
                    }
                } else if (!next && !m_nextReading && !m_nearEndTold && m_onNearEnd &&
                           decodedFrame + leadFrames >= m_lengthFrames) {
                    m_nearEndTold = true;
                    m_awaitQueue = true;
                    nearEnd = true;
                }
                if (waitHeard || waitQueue) {
                    // The clock reaches the join, or the hold, only once all is at the output.
                    m_output.Push();
                    m_changed.wait_for(lock, kEndPoll);
                    const bool advanced = waitHeard && AdvanceIfHeardLocked(false);
                    // The file now heard has no more data: its end is near.
                    const bool tell = advanced && m_onNearEnd;
                    if (tell) {
                        m_nearEndTold = true;
                        m_awaitQueue = true;
                    }
                    lock.unlock();
                    if (advanced)
                        NotifyEnd();
                    if (tell)
                        m_onNearEnd();
                    continue;
                }
            }
            if (joined) {
                decodedFrame = 0;
                continue;
            }
            if (nearEnd)
                m_onNearEnd();
            const qint64 converted = m_converter->Process(block.data(), frames, endOfData);
            if (!Deliver(m_converter->Output(), converted) && m_output.IsBroken()) {
                // The sound server went away: end the song so the player moves on.
                {
                    std::lock_guard lock(m_mutex);
                    AdvanceIfHeardLocked(true);
                    m_lengthFrames = std::min(m_lengthFrames, decodedFrame);
                    FinishLocked();
                }
                NotifyEnd();
                continue;
            }
            bool advanced = false;
            {
                std::lock_guard lock(m_mutex);
                advanced = AdvanceIfHeardLocked(false);
            }
            if (advanced)
                NotifyEnd();
            // Only now, so the pass over the file does not delay the first sound.
            StartLengthScan();
            continue;
        }

        // Drained, or the output gave up on the rest: either way the song is over, unless a
        // seek or the close interrupted the wait.
        m_output.Drain(m_interrupt);
        {
            std::lock_guard lock(m_mutex);
            if (m_pendingSeek || m_quit)
                continue;
            // A queued file shorter than the output's buffer has been heard whole by now.
            AdvanceIfHeardLocked(true);
            FinishLocked();
        }
        NotifyEnd();
    }
}
