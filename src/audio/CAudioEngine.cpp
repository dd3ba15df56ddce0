/*
 * Turns a path into a playing song: opener, optional track span, sample converter and sound output
 * are chained by OpenFile into one CPlayback, and the transport calls and queries go to that
 * object while it exists. The output outlives each song, as do the gain, equalizer and tap
 * settings, which are handed to the next playback when it is made. A following track can come in
 * two ways: as another file queued as a decoder, or as a further span of the file already open,
 * passed through a mutex-guarded record shared with the playback's callbacks.
 */
#include "audio/CAudioEngine.h"

#include "audio/AudioLog.h"

#include "audio/CNullOutput.h"
#include "audio/CPlayback.h"
#include "audio/CPulseOutput.h"
#include "audio/CSampleConverter.h"
#include "audio/CTrackDecoder.h"

std::unique_ptr<IAudioOutput> CAudioEngine::MakeOutput(AudioOutputKind kind)
{
    if (kind == AudioOutputKind::Null)
        return std::make_unique<CNullOutput>();
    return std::make_unique<CPulseOutput>();
}

CAudioEngine::CAudioEngine(AudioOutputKind output) : CAudioEngine(MakeOutput(output)) {}

// ApplyGain's result decides once, for the engine's life, who scales the samples. It needs
// m_output and m_gain to be ready, so both must stay declared before m_outputAppliesGain in the
// class.
CAudioEngine::CAudioEngine(std::unique_ptr<IAudioOutput> output)
    : m_output(std::move(output)), m_opener(m_plugin, kOpenBound),
      m_outputAppliesGain(m_output->ApplyGain(m_gain))
{
}

void CAudioEngine::SetAvailabilityHandler(std::function<void(bool available)> handler)
{
    m_output->SetAvailabilityHandler(std::move(handler));
}

// The playback holds a reference to *m_output, so it is released before the members are destroyed.
CAudioEngine::~CAudioEngine()
{
    Close();
}

bool CAudioEngine::Open(const QString& path, CAudioError* error, const TrackSpanAt& span)
{
    CAudioError why;
    const bool opened = OpenFile(path, why, span);
    if (!opened)
        qCInfo(lcAudio) << "not opened:" << path << why.cause << why.detail;
    // Written on success too, which replaces whatever the caller's error held before.
    if (error)
        *error = why;
    return opened;
}

// The previous song is gone whatever the outcome. Each failure closes the output here, because
// Close() returns early once m_playback is null.
bool CAudioEngine::OpenFile(const QString& path, CAudioError& error, const TrackSpanAt& span)
{
    // The output stays open across the change, so a stream of the same format can play on.
    ReleasePlayback();
    // One song's gain must not carry over to the next. With no playback at this point, ApplyGain
    // reaches only an output that scales for itself; otherwise SampleGain() brings the reset value
    // to Start.
    if (m_songGain != 1.0f) {
        m_songGain = 1.0f;
        ApplyGain();
    }
    std::unique_ptr<IAudioDecoder> decoder = m_opener.Open(path, &error);
    if (!decoder) {
        m_output->Close();
        return false;
    }
    const AudioFormat source = decoder->Format();
    if (!source.IsValid()) {
        m_output->Close();
        error = {CAudioError::Cause::DecoderFailed, path,
                 QStringLiteral("%1 Hz, %2 channels").arg(source.sampleRate).arg(source.channels)};
        return false;
    }
    // The span is asked for in terms of the file's own sample rate, so this comes before any
    // conversion.
    if (span)
        decoder = std::make_unique<CTrackDecoder>(std::move(decoder), span(source.sampleRate));
    auto converter = std::make_unique<CSampleConverter>(source, m_output->Accept(source));
    if (!converter->IsValid()) {
        m_output->Close();
        error = {CAudioError::Cause::DecoderFailed, path,
                 QStringLiteral("no conversion from %1 Hz, %2 channels")
                     .arg(source.sampleRate)
                     .arg(source.channels)};
        return false;
    }
    if (!m_output->Open(converter->TargetFormat())) {
        m_output->Close();
        error = {CAudioError::Cause::NoSoundOutput, path,
                 QStringLiteral("the sound output refused %1 Hz, %2 channels")
                     .arg(converter->TargetFormat().sampleRate)
                     .arg(converter->TargetFormat().channels)};
        return false;
    }
    m_playback =
        CPlayback::Start(std::move(decoder), std::move(converter), *m_output, SampleGain(), m_tap);
    m_playback->SetEndHandler(m_onEnd);
    m_playback->SetEqualizer(m_equalizer);
    m_playback->SetNearEndHandler(m_onNearEnd);
    if (span) {
        // Both callbacks hold their own reference, so the record stays valid for them after
        // ReleasePlayback drops m_following.
        auto following = std::make_shared<Following>();
        m_following = following;
        const int rate = source.sampleRate;
        // The track in hand was made a CTrackDecoder above.
        m_playback->SetContinuation(
            [following, rate](IAudioDecoder& playing) {
                std::lock_guard lock(following->mutex);
                if (!following->span)
                    return false;
                const TrackSpan next = following->span(rate);
                // A span serves one continuation: unless SetFollowing is called again, the next
                // track end finds none and returns false.
                following->span = nullptr;
                return static_cast<CTrackDecoder&>(playing).Continue(next);
            },
            [following] {
                std::function<void()> onContinued;
                {
                    std::lock_guard lock(following->mutex);
                    // Moved out under the lock but called after it, so a SetFollowing call need
                    // not wait for the handler to finish.
                    onContinued = std::move(following->onContinued);
                    following->onContinued = nullptr;
                }
                if (onContinued)
                    onContinued();
            });
    }
    m_playback->SetLengthHandler(m_onLength);
    return true;
}

// Unlike a failed Open, a failure here leaves the current song and the output as they are.
bool CAudioEngine::QueueNext(const QString& path)
{
    if (!m_playback)
        return false;
    CAudioError why;
    std::unique_ptr<IAudioDecoder> decoder = m_opener.Open(path, &why);
    if (!decoder) {
        qCInfo(lcAudio) << "not queued:" << path << why.cause << why.detail;
        return false;
    }
    return m_playback->Queue(std::move(decoder));
}

void CAudioEngine::NothingFollows()
{
    if (m_playback)
        m_playback->NothingFollows();
}

// True also when nothing is open, since there is then nothing to cancel.
bool CAudioEngine::CancelNext()
{
    return !m_playback || m_playback->CancelQueued();
}

bool CAudioEngine::TakeAdvance()
{
    return m_playback && m_playback->TakeAdvance();
}

// Has effect only while a song opened with a span is in hand; each OpenFile starts with an empty
// record.
void CAudioEngine::SetFollowing(TrackSpanAt span, std::function<void()> onContinued)
{
    if (!m_following)
        return;
    std::lock_guard lock(m_following->mutex);
    m_following->span = std::move(span);
    m_following->onContinued = std::move(onContinued);
}

void CAudioEngine::Close()
{
    if (!m_playback)
        return;
    ReleasePlayback();
    m_output->Close();
}

void CAudioEngine::ReleasePlayback()
{
    if (!m_playback)
        return;
    // Afterwards its thread no longer touches the stream, even one still stuck in the file.
    m_playback->Release(kCloseBound);
    m_playback.reset();
    m_following.reset();
}

void CAudioEngine::Play()
{
    if (m_playback)
        m_playback->Play();
}

void CAudioEngine::Pause()
{
    if (m_playback)
        m_playback->Pause();
}

void CAudioEngine::Resume()
{
    if (m_playback)
        m_playback->Resume();
}

void CAudioEngine::Seek(quint32 ms)
{
    if (m_playback)
        m_playback->Seek(ms);
}

void CAudioEngine::SetGain(float gain)
{
    m_gain = gain;
    ApplyGain();
}

// To be set after Open, which puts it back to 1.
void CAudioEngine::SetSongGain(float gain)
{
    m_songGain = gain;
    ApplyGain();
}

// With gain 0.5 and song gain 0.8, either the output or the playback gets 0.4, never both. If
// neither can take it yet, the stored factors wait for the next Start.
void CAudioEngine::ApplyGain()
{
    if (m_outputAppliesGain)
        m_output->ApplyGain(m_gain * m_songGain);
    else if (m_playback)
        m_playback->SetGain(m_gain * m_songGain);
}

// An output that scales for itself leaves 1.0 here, or the gain would be applied twice.
float CAudioEngine::SampleGain() const
{
    return m_outputAppliesGain ? 1.0f : m_gain * m_songGain;
}

void CAudioEngine::SetEqualizer(const EqualizerSettings& settings)
{
    m_equalizer = settings;
    if (m_playback)
        m_playback->SetEqualizer(settings);
}

void CAudioEngine::SetSampleTap(SampleTap tap)
{
    m_tap = std::move(tap);
    if (m_playback)
        m_playback->SetTap(m_tap);
}

quint32 CAudioEngine::LengthMs() const
{
    return m_playback ? m_playback->LengthMs() : 0;
}

quint32 CAudioEngine::PositionMs() const
{
    return m_playback ? m_playback->PositionMs() : 0;
}

// False with no song open, so it cannot tell a finished song from none.
bool CAudioEngine::IsAtEnd() const
{
    return m_playback && m_playback->IsAtEnd();
}

bool CAudioEngine::IsPaused() const
{
    return m_playback && m_playback->IsPaused();
}
