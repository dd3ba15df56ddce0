#pragma once

// Helpers shared by the audio tests: a probe on the samples the output receives, polling, and
// media files made with ffmpeg.

#include "audio/CAudioFileOpener.h"
#include "audio/CDecoderPlugin.h"
#include "audio/CMci.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QThread>

#include "support/AudioErrorPrint.h"
#include "support/ChildProcess.h"
#include "support/TestMedia.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace AudioTest
{
// Records what the engine hands to the output. Read from the test thread while the playback
// thread writes, hence atomics only.
class SampleProbe
{
public:
    SampleTap Tap()
    {
        return [this](const float* samples, qint64 frames, const AudioFormat& format) {
            float peak = 0.0f;
            for (qint64 i = 0; i < frames * format.channels; ++i)
                peak = std::max(peak, std::fabs(samples[i]));
            m_frames += frames;
            m_channels = format.channels;
            m_sampleRate = format.sampleRate;
            m_lastPeak = peak;
            float seen = m_peak;
            while (peak > seen && !m_peak.compare_exchange_weak(seen, peak)) {
            }
        };
    }
    void Reset()
    {
        m_frames = 0;
        m_peak = 0.0f;
        m_lastPeak = 0.0f;
    }
    qint64 Frames() const { return m_frames; }
    float Peak() const { return m_peak; }
    // Peak of the most recent block only.
    float LastPeak() const { return m_lastPeak; }
    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }

private:
    std::atomic<qint64> m_frames{0};
    std::atomic<float> m_peak{0.0f};
    std::atomic<float> m_lastPeak{0.0f};
    std::atomic<int> m_channels{0};
    std::atomic<int> m_sampleRate{0};
};

// Polls every 2 ms until done() holds; false after timeoutMs.
template <typename Done> bool WaitUntil(Done done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// A file in the per-test-binary folder made by ffmpeg from a lavfi source and output options.
inline QString MakeMedia(const QString& name, const QString& source, const QStringList& options)
{
    const QString path = QDir(TestMedia::TempDir()).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"),    QStringLiteral("-y"),
                     QStringLiteral("-f"),       QStringLiteral("lavfi"),
                     QStringLiteral("-i"),       source};
    args << options << path;
    if (!ChildProcess::Run(QStringLiteral("ffmpeg"), args))
        return QString();
    return path;
}

// Two seconds: silence for the first second, then a loud 440 Hz tone. Shows whether the samples
// after a seek come from the right place.
inline QString SilenceThenTone(const QString& suffix)
{
    QStringList options{QStringLiteral("-ac"), QStringLiteral("2")};
    if (suffix == QLatin1String("mp3"))
        options << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
                << QStringLiteral("192k");
    else if (suffix == QLatin1String("wma"))
        options << QStringLiteral("-c:a") << QStringLiteral("wmav2") << QStringLiteral("-b:a")
                << QStringLiteral("128k");
    return MakeMedia(
        QStringLiteral("silence_then_tone.") + suffix,
        QStringLiteral("aevalsrc=if(gte(t\\,1)\\,0.8*sin(2*PI*440*t)\\,0):s=44100:d=2"), options);
}

// Everything the file's own decoder yields, read straight through: what playing it gives.
struct Decoded
{
    std::vector<float> samples;
    AudioFormat format;
    double Seconds() const
    {
        return static_cast<double>(samples.size()) / format.channels / format.sampleRate;
    }
};

inline Decoded DecodeAll(const QString& path)
{
    CDecoderPlugin plugin;
    CAudioFileOpener opener(plugin);
    Decoded decoded;
    std::unique_ptr<IAudioDecoder> decoder = opener.Open(path, nullptr);
    if (!decoder)
        return decoded;
    decoded.format = decoder->Format();
    std::vector<float> block(4096 * static_cast<size_t>(decoded.format.channels));
    while (const std::int64_t got = decoder->Read(block.data(), 4096))
        decoded.samples.insert(decoded.samples.end(), block.begin(),
                               block.begin() + got * decoded.format.channels);
    return decoded;
}

// Collects what the output receives, from the playback thread.
class Recorder
{
public:
    SampleTap Tap()
    {
        return [this](const float* samples, qint64 frames, const AudioFormat& format) {
            std::lock_guard lock(m_mutex);
            m_format = format;
            m_samples.insert(m_samples.end(), samples, samples + frames * format.channels);
        };
    }
    std::vector<float> Samples() const
    {
        std::lock_guard lock(m_mutex);
        return m_samples;
    }
    AudioFormat Format() const
    {
        std::lock_guard lock(m_mutex);
        return m_format;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<float> m_samples;
    AudioFormat m_format;
};

inline QByteArray ProcessMaps()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QByteArray();
    return maps.readAll();
}
} // namespace AudioTest
