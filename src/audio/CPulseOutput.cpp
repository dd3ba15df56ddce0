#include "audio/CPulseOutput.h"
#include "audio/AudioLog.h"
#include "base/ProductName.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <algorithm>

namespace
{
// The server's target buffer. Its length costs nothing at the speaker: the server applies the
// volume, a pause (cork) hands back what the sink has mixed ahead, and a seek corks before it
// flushes. The sink mixes ahead (tlength - 2 * minreq) / 2, a quarter second here.
constexpr pa_usec_t kTargetLatencyUs = 1'000'000;
// The server asks for more when this much has played, and gets it in one write: every refill
// wakes both of our threads, four times a second. The clock the window reads is interpolated
// between the server's timing updates, so it moves smoothly whatever the refill.
constexpr pa_usec_t kRefillUs = 250'000;
// How long the server may take to accept a connection before it counts as gone.
constexpr pa_usec_t kSetupTimeoutUs = 3'000'000;
// How often a lost server is looked for again: a restarted one is heard from within this.
constexpr pa_usec_t kRetryUs = 250'000;
// The samples kept after they went to the server: more than it queues (the target buffer and
// what the sink mixed ahead), so all it had not played when it went away can be played again.
constexpr pa_usec_t kHistoryUs = 2 * kTargetLatencyUs;

class MainloopLock
{
public:
    explicit MainloopLock(pa_threaded_mainloop* mainloop) : m_mainloop(mainloop)
    {
        pa_threaded_mainloop_lock(m_mainloop);
    }
    ~MainloopLock() { pa_threaded_mainloop_unlock(m_mainloop); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    pa_threaded_mainloop* m_mainloop;
};

// The player only says that no sound came; the server's own reason goes to the diagnostics.
void TellRefusal(const char* what, pa_context* context)
{
    qCInfo(lcAudio) << "the sound server refused" << what << pa_strerror(pa_context_errno(context));
}

pa_cvolume VolumeOf(float gain, uint8_t channels)
{
    pa_cvolume volume;
    pa_cvolume_set(&volume, channels, pa_sw_volume_from_linear(std::clamp(gain, 0.0f, 1.0f)));
    return volume;
}
} // namespace

CPulseOutput::CPulseOutput() = default;

CPulseOutput::~CPulseOutput()
{
    if (!m_mainloop)
        return;
    {
        MainloopLock lock(m_mainloop);
        if (m_timer)
            pa_threaded_mainloop_get_api(m_mainloop)->time_free(m_timer);
        CloseStreamLocked();
        DisconnectLocked();
    }
    pa_threaded_mainloop_stop(m_mainloop);
    pa_threaded_mainloop_free(m_mainloop);
}

AudioFormat CPulseOutput::Accept(const AudioFormat& source) const
{
    // Surround is folded to stereo here, where the speaker order is known; the server resamples
    // any rate it supports itself.
    const int rate =
        source.sampleRate > 0 && static_cast<unsigned>(source.sampleRate) <= PA_RATE_MAX
            ? source.sampleRate
            : 48000;
    return AudioFormat{rate, std::min(source.channels, 2)};
}

void CPulseOutput::SetAvailabilityHandler(std::function<void(bool available)> handler)
{
    m_onAvailability = std::move(handler);
}

void CPulseOutput::ReportAvailableLocked(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    qCInfo(lcAudio) << (available ? "the sound server answers again" : "the sound server is gone");
    if (m_onAvailability)
        m_onAvailability(available);
}

void CPulseOutput::OnContextState(pa_context* context, void* self)
{
    auto* output = static_cast<CPulseOutput*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        output->DisarmTimerLocked();
        output->ReportAvailableLocked(true);
        if (output->m_wanted && !output->m_stream && !output->CreateStreamLocked())
            output->m_refused = true;
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        // Called before the library fails the stream, so its clock still reads where the sound
        // broke off. The context itself goes on the timer, outside its own callback. Only the
        // first failure is worth a word, not every retry.
        if (output->m_available)
            TellRefusal("the connection:", context);
        output->RequeueUnheardLocked();
        output->ReportAvailableLocked(false);
        output->ArmTimerLocked(kRetryUs);
    }
    pa_threaded_mainloop_signal(output->m_mainloop, 0);
}

void CPulseOutput::OnStreamEvent(pa_stream* stream, void* self)
{
    auto* output = static_cast<CPulseOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        // A pause or a volume change may have come while the stream was on its way.
        if (output->m_paused)
            output->CorkLocked(true);
        if (output->m_gain != output->m_streamGain)
            output->ApplyGainLocked();
    } else if (!PA_STREAM_IS_GOOD(state)) {
        // With the connection up, the server refused this stream; a lost connection drops the
        // stream before it fails.
        TellRefusal("the stream:", output->m_context);
        output->m_refused = true;
    }
    pa_threaded_mainloop_signal(output->m_mainloop, 0);
}

void CPulseOutput::OnStreamRequest(pa_stream*, size_t, void* self)
{
    pa_threaded_mainloop_signal(static_cast<CPulseOutput*>(self)->m_mainloop, 0);
}

void CPulseOutput::OnOperationDone(pa_stream*, int, void* self)
{
    pa_threaded_mainloop_signal(static_cast<CPulseOutput*>(self)->m_mainloop, 0);
}

void CPulseOutput::OnTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    auto* output = static_cast<CPulseOutput*>(self);
    // Either the connection failed and this is the next try, or it has not answered in time.
    if (output->m_context && pa_context_get_state(output->m_context) != PA_CONTEXT_READY &&
        PA_CONTEXT_IS_GOOD(pa_context_get_state(output->m_context)))
        output->ReportAvailableLocked(false);
    output->StartConnectLocked();
    pa_threaded_mainloop_signal(output->m_mainloop, 0);
}

void CPulseOutput::ArmTimerLocked(quint64 usec)
{
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_mainloop);
    struct timeval when;
    pa_timeval_add(pa_gettimeofday(&when), usec);
    if (m_timer)
        api->time_restart(m_timer, &when);
    else
        m_timer = api->time_new(api, &when, &CPulseOutput::OnTimer, this);
}

void CPulseOutput::DisarmTimerLocked()
{
    if (m_timer)
        pa_threaded_mainloop_get_api(m_mainloop)->time_restart(m_timer, nullptr);
}

void CPulseOutput::StartConnectLocked()
{
    DropStreamLocked();
    DisconnectLocked();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), kProductName);
    if (!m_context) {
        ArmTimerLocked(kRetryUs);
        return;
    }
    pa_context_set_state_callback(m_context, &CPulseOutput::OnContextState, this);
    // Never start a server of our own: no server means no sound output.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        if (m_available)
            TellRefusal("the connection:", m_context);
        DisconnectLocked();
        ReportAvailableLocked(false);
        ArmTimerLocked(kRetryUs);
        return;
    }
    ArmTimerLocked(kSetupTimeoutUs);
}

void CPulseOutput::DisconnectLocked()
{
    if (!m_context)
        return;
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

void CPulseOutput::CloseStreamLocked()
{
    m_staged.clear();
    m_history.clear();
    m_roomSeen = 0;
    DropStreamLocked();
}

void CPulseOutput::DropStreamLocked()
{
    if (!m_stream)
        return;
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_write_callback(m_stream, nullptr, nullptr);
    pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

void CPulseOutput::RequeueUnheardLocked()
{
    if (!m_stream)
        return;
    // Paused, the reading taken before the cork holds.
    if (StreamReadyLocked() && !m_paused)
        ReadClockLocked();
    DropStreamLocked();
    const qint64 frameBytes = static_cast<qint64>(FrameBytes());
    const qint64 kept = static_cast<qint64>(m_history.size()) / frameBytes;
    const qint64 heard =
        std::clamp(m_lastPlayed, std::max(m_streamBase, m_written - kept), m_written);
    const auto from =
        m_history.end() - static_cast<std::ptrdiff_t>((m_written - heard) * frameBytes);
    m_staged.insert(m_staged.begin(), from, m_history.end());
    m_history.erase(from, m_history.end());
    m_written = heard;
    m_lastPlayed = heard;
    m_streamBase = heard;
    m_roomSeen = 0;
}

bool CPulseOutput::StreamReadyLocked() const
{
    return m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

bool CPulseOutput::AwaitStreamLocked(const std::atomic<bool>& cancel)
{
    while (!StreamReadyLocked()) {
        if (cancel || m_refused || !m_wanted)
            return false;
        pa_threaded_mainloop_wait(m_mainloop);
    }
    return !cancel;
}

bool CPulseOutput::Open(const AudioFormat& format)
{
    if (!format.IsValid() || format.channels > 2)
        return false;
    if (!m_mainloop) {
        m_mainloop = pa_threaded_mainloop_new();
        if (!m_mainloop)
            return false;
        if (pa_threaded_mainloop_start(m_mainloop) < 0) {
            pa_threaded_mainloop_free(m_mainloop);
            m_mainloop = nullptr;
            return false;
        }
    }
    MainloopLock lock(m_mainloop);
    m_refused = false;
    m_wanted = true;
    // A stream of the same format plays on for the next song: a new one would start on a sink
    // that went idle between the two (with its largest latency), and its clock would stand still
    // or run ahead of the sound for a second or two.
    if (format == m_format && StreamReadyLocked()) {
        RestartStreamLocked();
        return true;
    }
    CloseStreamLocked();
    m_format = format;
    m_written = 0;
    m_streamBase = 0;
    m_lastPlayed = 0;
    m_paused = false;
    if (!m_context) {
        // The stream follows once the server answers.
        StartConnectLocked();
        return true;
    }
    if (pa_context_get_state(m_context) != PA_CONTEXT_READY)
        return true;
    return CreateStreamLocked();
}

bool CPulseOutput::CreateStreamLocked()
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    spec.rate = static_cast<uint32_t>(m_format.sampleRate);
    spec.channels = static_cast<uint8_t>(m_format.channels);
    pa_channel_map map;
    pa_channel_map_init_auto(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
    m_stream = pa_stream_new(m_context, "音乐", &spec, &map);
    if (!m_stream)
        return false;
    pa_stream_set_state_callback(m_stream, &CPulseOutput::OnStreamEvent, this);
    pa_stream_set_write_callback(m_stream, &CPulseOutput::OnStreamRequest, this);

    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &spec));
    // Playing starts with the first refill, not once the whole buffer is full.
    attr.prebuf = static_cast<uint32_t>(RefillBytes());
    attr.minreq = attr.prebuf;
    attr.fragsize = static_cast<uint32_t>(-1);
    // Not monotonic: a cork hands back what the sink mixed ahead and the server's read index steps
    // back by it; a clock held monotonic would stand still that long after a resume or a seek.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                       PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC);
    // The server applies the volume, so a change is heard at once, not after the buffer.
    m_streamGain = m_gain;
    const pa_cvolume volume = VolumeOf(m_gain, spec.channels);
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, &volume, nullptr) < 0) {
        TellRefusal("the stream:", m_context);
        DropStreamLocked();
        return false;
    }
    return true;
}

void CPulseOutput::Close()
{
    if (!m_mainloop)
        return;
    MainloopLock lock(m_mainloop);
    m_wanted = false;
    CloseStreamLocked();
}

bool CPulseOutput::Write(const float* samples, qint64 frames, const std::atomic<bool>& cancel)
{
    if (!m_mainloop)
        return false;
    const auto* bytes = reinterpret_cast<const char*>(samples);
    MainloopLock lock(m_mainloop);
    m_staged.insert(m_staged.end(), bytes, bytes + static_cast<size_t>(frames) * FrameBytes());
    // Each write wakes the main loop's thread, so the server's request is answered in one write
    // once enough is staged (a refill at most, so a fresh stream starts soon); until then the
    // caller decodes more.
    const size_t refill = RefillBytes();
    // The room only grows until the next write, so below the room last seen the server need not
    // be asked: every call into the client library costs system calls.
    if (!cancel && m_staged.size() < std::min(m_roomSeen, refill))
        return true;
    for (;;) {
        m_roomSeen = 0;
        if (!AwaitStreamLocked(cancel))
            return false;
        const size_t room = WritableLocked();
        if (room == static_cast<size_t>(-1))
            return false;
        m_roomSeen = room;
        if (room > 0 && m_staged.size() < std::min(room, refill))
            return true;
        if (room == 0) {
            pa_threaded_mainloop_wait(m_mainloop);
            continue;
        }
        if (!WriteStagedLocked(room))
            return false;
    }
}

size_t CPulseOutput::FrameBytes() const
{
    return sizeof(float) * static_cast<size_t>(m_format.channels);
}

size_t CPulseOutput::RefillBytes() const
{
    return static_cast<size_t>(kRefillUs * static_cast<pa_usec_t>(m_format.sampleRate) /
                               1'000'000) *
           FrameBytes();
}

size_t CPulseOutput::WritableLocked() const
{
    const size_t room = pa_stream_writable_size(m_stream);
    return room == static_cast<size_t>(-1) ? room : room - room % FrameBytes();
}

bool CPulseOutput::WriteStagedLocked(size_t bytes)
{
    bytes = std::min(bytes, m_staged.size());
    if (pa_stream_write(m_stream, m_staged.data(), bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return false;
    const auto sent = m_staged.begin() + static_cast<std::ptrdiff_t>(bytes);
    m_history.insert(m_history.end(), m_staged.begin(), sent);
    m_staged.erase(m_staged.begin(), sent);
    m_written += static_cast<qint64>(bytes / FrameBytes());
    // Trimmed now and then, not on every write, so the copying stays small.
    const size_t keep =
        static_cast<size_t>(kHistoryUs * static_cast<pa_usec_t>(m_format.sampleRate) / 1'000'000) *
        FrameBytes();
    if (m_history.size() > 2 * keep)
        m_history.erase(m_history.begin(), m_history.end() - static_cast<std::ptrdiff_t>(keep));
    return true;
}

void CPulseOutput::Push()
{
    if (!m_mainloop)
        return;
    MainloopLock lock(m_mainloop);
    if (m_staged.empty() || !StreamReadyLocked())
        return;
    const size_t room = WritableLocked();
    if (room != static_cast<size_t>(-1) && room > 0)
        WriteStagedLocked(room);
}

bool CPulseOutput::Drain(const std::atomic<bool>& cancel)
{
    if (!m_mainloop)
        return false;
    MainloopLock lock(m_mainloop);
    // A server lost meanwhile stages again what it had not played: then round once more.
    for (;;) {
        // What is staged is the song's last part.
        while (!m_staged.empty()) {
            if (!AwaitStreamLocked(cancel))
                return false;
            const size_t room = WritableLocked();
            if (room == static_cast<size_t>(-1))
                return false;
            if (room == 0)
                pa_threaded_mainloop_wait(m_mainloop);
            else if (!WriteStagedLocked(room))
                return false;
        }
        if (!AwaitStreamLocked(cancel))
            return false;
        pa_operation* operation = pa_stream_drain(m_stream, &CPulseOutput::OnOperationDone, this);
        if (!operation)
            return false;
        const pa_stream* drained = m_stream;
        bool done = false;
        for (;;) {
            if (pa_operation_get_state(operation) == PA_OPERATION_DONE) {
                done = true;
                break;
            }
            if (cancel || m_stream != drained || !StreamReadyLocked() ||
                pa_operation_get_state(operation) == PA_OPERATION_CANCELLED) {
                pa_operation_cancel(operation);
                break;
            }
            pa_threaded_mainloop_wait(m_mainloop);
        }
        pa_operation_unref(operation);
        if (done)
            return true;
        if (cancel || m_refused)
            return false;
    }
}

void CPulseOutput::Flush()
{
    if (!m_mainloop)
        return;
    MainloopLock lock(m_mainloop);
    FlushLocked();
}

void CPulseOutput::RestartStreamLocked()
{
    FlushLocked();
    if (m_paused) {
        m_paused = false;
        CorkLocked(false);
    }
}

void CPulseOutput::FlushLocked()
{
    m_staged.clear();
    m_history.clear();
    m_roomSeen = 0;
    m_written = 0;
    m_streamBase = 0;
    m_lastPlayed = 0;
    if (!StreamReadyLocked())
        return;
    // A flush keeps what the sink has already mixed (up to a quarter of the buffer), so the old
    // place would go on that long; a cork gives that back to the stream first, to be dropped too.
    if (!m_paused)
        CorkLocked(true);
    if (pa_operation* operation = pa_stream_flush(m_stream, nullptr, nullptr))
        pa_operation_unref(operation);
    if (!m_paused)
        CorkLocked(false);
}

void CPulseOutput::CorkLocked(bool cork)
{
    if (pa_operation* operation = pa_stream_cork(m_stream, cork ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(operation);
}

void CPulseOutput::SetPaused(bool paused)
{
    if (!m_mainloop)
        return;
    MainloopLock lock(m_mainloop);
    if (StreamReadyLocked()) {
        if (paused && !m_paused)
            ReadClockLocked();
        CorkLocked(paused);
    }
    m_paused = paused;
}

qint64 CPulseOutput::PlayedFrames() const
{
    if (!m_mainloop)
        return 0;
    MainloopLock lock(m_mainloop);
    // Paused, it keeps the reading taken before the cork: while corked the library counts what
    // the sink had mixed ahead as played, until the server has handed it back.
    if (StreamReadyLocked() && !m_paused)
        ReadClockLocked();
    return m_lastPlayed;
}

void CPulseOutput::ReadClockLocked() const
{
    // Played = queued minus what is still on its way to the speaker.
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(m_stream, &latency, &negative) != 0)
        return;
    const qint64 pending =
        negative ? 0
                 : static_cast<qint64>(latency * static_cast<pa_usec_t>(m_format.sampleRate) /
                                       1'000'000);
    m_lastPlayed = std::clamp<qint64>(m_written - pending, m_streamBase, m_written);
}

void CPulseOutput::Wake()
{
    if (!m_mainloop)
        return;
    MainloopLock lock(m_mainloop);
    pa_threaded_mainloop_signal(m_mainloop, 0);
}

bool CPulseOutput::ApplyGain(float gain)
{
    if (!m_mainloop) {
        m_gain = gain;
        return true;
    }
    MainloopLock lock(m_mainloop);
    m_gain = gain;
    if (StreamReadyLocked())
        ApplyGainLocked();
    return true;
}

void CPulseOutput::ApplyGainLocked()
{
    m_streamGain = m_gain;
    const pa_cvolume volume = VolumeOf(m_gain, static_cast<uint8_t>(m_format.channels));
    if (pa_operation* operation = pa_context_set_sink_input_volume(
            m_context, pa_stream_get_index(m_stream), &volume, nullptr, nullptr))
        pa_operation_unref(operation);
}

bool CPulseOutput::IsBroken() const
{
    if (!m_mainloop)
        return true;
    MainloopLock lock(m_mainloop);
    return m_refused;
}
