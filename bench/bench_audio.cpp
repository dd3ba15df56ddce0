// Open + Play until the first samples reach the sound output, per format and output.
// Files are made once with ffmpeg in a temporary folder. The Pulse cases need a running sound
// server and are skipped without one.

#include "audio/CMci.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

QString Media(const QString& suffix)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("song.") + suffix);
    if (QFileInfo::exists(path))
        return path;
    // Four minutes, the length of a typical song, so per-file costs show.
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                     QStringLiteral("error"),    QStringLiteral("-y"),
                     QStringLiteral("-f"),       QStringLiteral("lavfi"),
                     QStringLiteral("-i"),       QStringLiteral("sine=frequency=440:duration=240"),
                     QStringLiteral("-ac"),      QStringLiteral("2")};
    if (suffix == QLatin1String("mp3"))
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("192k");
    if (suffix == QLatin1String("wma"))
        args << QStringLiteral("-c:a") << QStringLiteral("wmav2");
    args << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    ffmpeg.waitForFinished(120000);
    return path;
}

void OpenPlayToFirstSample(benchmark::State& state, AudioOutputKind output, const char* suffix)
{
    const QString path = Media(QString::fromLatin1(suffix));
    CMci mci(output);
    std::atomic<Clock::rep> first{0};
    mci.SetSampleTap([&](const float*, qint64, const AudioFormat&) {
        Clock::rep none = 0;
        first.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
    });
    if (!mci.Open(path)) {
        state.SkipWithError("cannot open (no sound server?)");
        return;
    }
    mci.Stop();
    for (auto _ : state) {
        first = 0;
        const auto start = Clock::now();
        mci.Open(path);
        mci.Play();
        while (first == 0)
            std::this_thread::yield();
        const auto end = Clock::time_point(Clock::duration(first.load()));
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        mci.Stop();
    }
}
} // namespace

BENCHMARK_CAPTURE(OpenPlayToFirstSample, null_mp3, AudioOutputKind::Null, "mp3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenPlayToFirstSample, null_wav, AudioOutputKind::Null, "wav")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenPlayToFirstSample, null_wma, AudioOutputKind::Null, "wma")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenPlayToFirstSample, pulse_mp3, AudioOutputKind::Pulse, "mp3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenPlayToFirstSample, pulse_wav, AudioOutputKind::Pulse, "wav")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first song after start-up also pays for the connection to the sound server.
void FirstOpenOfANewDevice(benchmark::State& state, const char* suffix)
{
    const QString path = Media(QString::fromLatin1(suffix));
    {
        CMci probe(AudioOutputKind::Pulse);
        if (!probe.Open(path)) {
            state.SkipWithError("cannot open (no sound server?)");
            return;
        }
    }
    for (auto _ : state) {
        CMci mci(AudioOutputKind::Pulse);
        std::atomic<Clock::rep> first{0};
        mci.SetSampleTap([&](const float*, qint64, const AudioFormat&) {
            Clock::rep none = 0;
            first.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
        });
        const auto start = Clock::now();
        mci.Open(path);
        mci.Play();
        while (first == 0)
            std::this_thread::yield();
        const auto end = Clock::time_point(Clock::duration(first.load()));
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK_CAPTURE(FirstOpenOfANewDevice, pulse_mp3, "mp3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
