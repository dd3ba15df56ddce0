/*
 * Passes the transport calls on to one engine and keeps beside it the song paths. There are three:
 * the open one, a queued other file, and the next track of the same image. News from the engine
 * leaves as signals on whichever thread reports it, except a continued track, which first crosses
 * to this object's own thread. The switch to a queued file is not signalled: TakeAdvance has to be
 * asked for it.
 */
#include "audio/CMci.h"

#include "audio/AudioLibraries.h"
#include "audio/CAudioEngine.h"
#include "audio/IAudioOutput.h"
#include "audio/TimeText.h"

#include <QMetaMethod>

#include <algorithm>
#include <utility>

CMci::CMci(AudioOutputKind output) : m_engine(std::make_unique<CAudioEngine>(output))
{
    ConnectEngine();
}

CMci::CMci(std::unique_ptr<IAudioOutput> output)
    : m_engine(std::make_unique<CAudioEngine>(std::move(output)))
{
    ConnectEngine();
}

void CMci::ConnectEngine()
{
    m_engine->SetEndHandler([this] { emit ended(); });
    m_engine->SetLengthHandler([this] { emit lengthChanged(); });
    m_engine->SetAvailabilityHandler([this](bool available) { emit outputAvailable(available); });
    // The queued connection to itself brings the news to this object's thread, where the path may
    // be changed. If a track opened as serial 4 runs on and another Open makes the serial 5 before
    // the news arrives, 4 no longer matches and the new path stays.
    connect(
        this, &CMci::continuedOnPlayback, this,
        [this](quint64 serial) {
            if (serial != m_nOpenSerial || m_strFollowing.isEmpty())
                return;
            m_strPath = std::exchange(m_strFollowing, QString());
            emit trackContinued();
        },
        Qt::QueuedConnection);
}

CMci::~CMci() = default;

void CMci::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&CMci::nearingEnd))
        m_engine->SetNearEndHandler([this] { emit nearingEnd(); });
}

void CMci::PreloadLibraries()
{
    // The future stays valid because its result is never taken, so later calls start nothing.
    if (!m_preload.valid())
        m_preload = std::async(std::launch::async, [] { return AudioLibraries::Preload(); });
}

bool CMci::Open(const QString& path, CAudioError* error)
{
    // Counted up before the engine is touched, so a continuation still on its way from the
    // previous track is already stale.
    ++m_nOpenSerial;
    m_strFollowing.clear();
    m_strPath = path;
    m_strQueued.clear();
    m_bAdvanced = false;
    return m_engine->Open(path, error);
}

bool CMci::OpenTrack(const QString& path, const QString& image, const TrackSpanAt& span,
                     CAudioError* error)
{
    ++m_nOpenSerial;
    m_strFollowing.clear();
    m_strPath = path;
    m_strQueued.clear();
    m_bAdvanced = false;
    return m_engine->Open(image, error, span);
}

void CMci::SetFollowingTrack(const QString& path, const TrackSpanAt& span)
{
    m_strFollowing = path;
    if (path.isEmpty()) {
        m_engine->SetFollowing({}, {});
        return;
    }
    // Copied now, so the news carries the open it was set for, even if another has happened by the
    // time it is emitted.
    const quint64 serial = m_nOpenSerial;
    m_engine->SetFollowing(span, [this, serial] { emit continuedOnPlayback(serial); });
}

void CMci::Play()
{
    m_engine->Play();
}

void CMci::Pause()
{
    m_engine->Pause();
}

void CMci::Resume()
{
    m_engine->Resume();
}

void CMci::Stop()
{
    // Without this, a continuation already posted would match the serial of a later
    // SetFollowingTrack.
    ++m_nOpenSerial;
    m_strFollowing.clear();
    m_engine->Close();
    m_strQueued.clear();
    m_bAdvanced = false;
}

bool CMci::QueueNext(const QString& path)
{
    // One file is queued at a time; the path is kept only once the engine has accepted it.
    if (!m_strQueued.isEmpty() || !m_engine->QueueNext(path))
        return false;
    m_strQueued = path;
    return true;
}

void CMci::NothingFollows()
{
    m_engine->NothingFollows();
}

void CMci::CancelNext()
{
    // One already on its way to the speaker plays on.
    if (m_engine->CancelNext())
        m_strQueued.clear();
}

bool CMci::TakeAdvance()
{
    // The engine's advance may already have been taken by Seek, which leaves m_bAdvanced set;
    // either way the caller hears true once.
    if (m_engine->TakeAdvance()) {
        m_strPath = m_strQueued;
        m_strQueued.clear();
        m_bAdvanced = true;
    }
    return std::exchange(m_bAdvanced, false);
}

quint32 CMci::GetStatus(int item) const
{
    switch (item) {
    case MCI_STATUS_LENGTH:
        return m_engine->LengthMs();
    case MCI_STATUS_POSITION:
        return m_engine->PositionMs();
    default:
        return 0;
    }
}

QString CMci::GetLengthText() const
{
    return TimeText(GetStatus(MCI_STATUS_LENGTH));
}

QString CMci::GetPositionText() const
{
    return TimeText(GetStatus(MCI_STATUS_POSITION));
}

int CMci::SetVolume(int volume)
{
    // Out-of-range values are clamped: 250 gives a gain of 0.25, 1500 gives 1.0.
    m_engine->SetGain(static_cast<float>(std::clamp(volume, 0, 1000)) / 1000.0f);
    return 0;
}

QString CMci::GetPath() const
{
    return m_strPath;
}

void CMci::Seek(quint32 ms)
{
    m_engine->Seek(ms);
    // The seek moved the file heard: a queued one that was heard is now the open file, to be
    // told by TakeAdvance; any other queued one is taken back.
    if (m_engine->TakeAdvance()) {
        m_strPath = m_strQueued;
        m_bAdvanced = true;
    }
    m_strQueued.clear();
}

bool CMci::IsOpen() const
{
    return m_engine->IsOpen();
}

bool CMci::IsAtEnd() const
{
    return m_engine->IsAtEnd();
}

bool CMci::IsPaused() const
{
    return m_engine->IsPaused();
}

void CMci::SetSampleTap(SampleTap tap)
{
    m_engine->SetSampleTap(std::move(tap));
}

void CMci::SetDecoderPluginDirs(const QStringList& dirs)
{
    m_engine->SetPluginDirs(dirs);
}
