// Playback CPU with the equalizer off and on, side by side in one run: a 192 kbit/s MP3 (tone
// over pink noise) plays in real time to the null output for a few seconds per iteration, and
// the process's CPU time over it is given as % of one core ("core_pct"). The equalizer case
// runs the 重低音 preset, whose every band filters. Run with
//   bench_equalizer --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// so that the two cases alternate and share the machine's state.

#include "audio/CEqualizerPresets.h"
#include "audio/CMci.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <thread>

namespace
{
constexpr std::chrono::seconds kPlayed{4};

QString Song()
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("song.mp3"));
    if (QFileInfo::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=440:duration=600,volume=0.3[a];"
                        "anoisesrc=color=pink:amplitude=0.2:duration=600[b];"
                        "[a][b]amix=inputs=2"),
         QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"),
         QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("192k"), path});
    ffmpeg.waitForFinished(600000);
    return path;
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Playback(benchmark::State& state, bool equalizer)
{
    const QString song = Song();
    CMci mci(AudioOutputKind::Null);
    EqualizerSettings settings;
    settings.enabled = equalizer;
    CEqualizerPresets::Apply(*CEqualizerPresets::Find(QStringLiteral("重低音")), &settings);
    mci.SetEqualizer(settings);
    if (!mci.Open(song)) {
        state.SkipWithError("the song did not open");
        return;
    }
    mci.Play();
    // Past the start, whose buffer filling is not steady playback.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kPlayed);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ProcessCpuSeconds() - cpuStart;
    }
    state.counters["core_pct"] = 100.0 * cpu / wall;
    mci.Stop();
}

void BM_PlaybackEqualizerOff(benchmark::State& state)
{
    Playback(state, false);
}

void BM_PlaybackEqualizerOn(benchmark::State& state)
{
    Playback(state, true);
}

BENCHMARK(BM_PlaybackEqualizerOff)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaybackEqualizerOn)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
