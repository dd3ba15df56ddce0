// Open + Play until the first samples reach the sound output, per format and output.
// Files are made once with ffmpeg in a temporary folder. The Pulse cases need a running sound
// server and are skipped without one.

#include "audio/CAudioFileOpener.h"
#include "audio/CDecoderPlugin.h"
#include "audio/CMci.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

QString MediaDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

QString Media(const QString& kind);

// A copy of the four-minute song of this suffix cut off at its middle, as a broken download
// leaves it: its header still promises four minutes.
QString CutMedia(const QString& suffix)
{
    const QString path = QDir(MediaDir()).filePath(QStringLiteral("song.cut.") + suffix);
    if (QFileInfo::exists(path))
        return path;
    QFile::copy(Media(suffix), path);
    QFile file(path);
    file.resize(file.size() / 2);
    return path;
}

// `kind` is a file suffix; "vbr10mb.mp3": a VBR MP3 of about 10 MB (8 minutes of noise) without
// a Xing header, whose exact length needs a pass over the whole file; "cut.SUFFIX": CutMedia;
// "image.wv": a WavPack album image of 20 minutes of noise (about 130 MB), whose header is
// right.
QString Media(const QString& kind)
{
    if (kind.startsWith(QLatin1String("cut.")))
        return CutMedia(kind.mid(4));
    const QString path = QDir(MediaDir()).filePath(QStringLiteral("song.") + kind);
    if (QFileInfo::exists(path))
        return path;
    const bool big = kind == QLatin1String("vbr10mb.mp3");
    const bool image = kind == QLatin1String("image.wv");
    // Four minutes, the length of a typical song, so per-file costs show.
    QStringList args{QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     big     ? QStringLiteral("anoisesrc=color=pink:amplitude=0.5:duration=495")
                     : image ? QStringLiteral("anoisesrc=color=pink:amplitude=0.5:duration=1200")
                             : QStringLiteral("sine=frequency=440:duration=240"),
                     QStringLiteral("-ac"),
                     QStringLiteral("2")};
    if (big)
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-q:a")
             << QStringLiteral("0") << QStringLiteral("-write_xing") << QStringLiteral("0");
    else if (kind == QLatin1String("mp3"))
        args << QStringLiteral("-c:a") << QStringLiteral("libmp3lame") << QStringLiteral("-b:a")
             << QStringLiteral("192k");
    else if (kind == QLatin1String("wma"))
        args << QStringLiteral("-c:a") << QStringLiteral("wmav2");
    else if (image)
        args << QStringLiteral("-c:a") << QStringLiteral("wavpack");
    else if (kind == QLatin1String("ogg"))
        args << QStringLiteral("-c:a") << QStringLiteral("libvorbis");
    args << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    ffmpeg.waitForFinished(600000);
    return path;
}

// Open + Play until the first sample reaches the output, in seconds; -1 when the file does not
// open.
double OpenPlayOnce(CMci& mci, const QString& path)
{
    // Shared: a block already on its way may still reach the tap after this returns.
    auto first = std::make_shared<std::atomic<Clock::rep>>(0);
    mci.SetSampleTap([first](const float*, qint64, const AudioFormat&) {
        Clock::rep none = 0;
        first->compare_exchange_strong(none, Clock::now().time_since_epoch().count());
    });
    const auto start = Clock::now();
    if (!mci.Open(path))
        return -1;
    mci.Play();
    while (*first == 0)
        std::this_thread::yield();
    const auto end = Clock::time_point(Clock::duration(first->load()));
    return std::chrono::duration<double>(end - start).count();
}

void OpenPlayToFirstSample(benchmark::State& state, AudioOutputKind output, const char* suffix)
{
    const QString path = Media(QString::fromLatin1(suffix));
    CMci mci(output);
    if (!mci.Open(path)) {
        state.SkipWithError("cannot open (no sound server?)");
        return;
    }
    mci.Stop();
    for (auto _ : state) {
        state.SetIterationTime(OpenPlayOnce(mci, path));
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
BENCHMARK_CAPTURE(OpenPlayToFirstSample, null_flac, AudioOutputKind::Null, "flac")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenPlayToFirstSample, null_ogg, AudioOutputKind::Null, "ogg")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The FFmpeg plug-in already loaded by an earlier song: the warm case.
BENCHMARK_CAPTURE(OpenPlayToFirstSample, null_m4a, AudioOutputKind::Null, "m4a")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Opening must not wait for the pass over the file that finds an MP3's exact length.
BENCHMARK_CAPTURE(OpenPlayToFirstSample, null_vbr10mb_mp3, AudioOutputKind::Null, "vbr10mb.mp3")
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
        state.SetIterationTime(OpenPlayOnce(mci, path));
    }
}
BENCHMARK_CAPTURE(FirstOpenOfANewDevice, pulse_mp3, "mp3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first file that needs the FFmpeg plug-in pays for loading it and FFmpeg's libraries. Each
// iteration is a new process of this program (see main), so the plug-in is really cold; the
// files themselves are in the page cache.
void PluginColdOpenPlay(benchmark::State& state, const char* suffix)
{
    const QString path = Media(QString::fromLatin1(suffix));
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--cold-open-play"), path});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child could not open the file");
            return;
        }
        state.SetIterationTime(child.readAllStandardOutput().trimmed().toDouble());
    }
}
BENCHMARK_CAPTURE(PluginColdOpenPlay, null_m4a, "m4a")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PluginColdOpenPlay, null_wma, "wma")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The pass over a file that finds its exact length; it runs on its own thread once the sound has
// started. A 10 MB VBR MP3 without a header is read through; an album image whose header is
// right costs a look at its last packets.
void LengthScan(benchmark::State& state, const char* kind)
{
    const QString path = Media(QString::fromLatin1(kind));
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
    CDecoderPlugin plugin;
    CAudioFileOpener opener(plugin);
    const std::unique_ptr<IAudioDecoder> decoder = opener.Open(path, nullptr);
    const IAudioDecoder::LengthScan scan = decoder ? decoder->ExactLengthScan() : nullptr;
    if (!scan) {
        state.SkipWithError("no length scan");
        return;
    }
    const std::atomic<bool> cancel{false};
    for (auto _ : state)
        benchmark::DoNotOptimize(scan(cancel));
}
BENCHMARK_CAPTURE(LengthScan, vbr10mb_mp3, "vbr10mb.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LengthScan, image_wv, "image.wv")->Unit(benchmark::kMillisecond);

// From Open to the moment the shown length is the exact one: what the user sees of the scan. The
// MP3 above, and a WMA cut off at its middle whose header promises twice what it holds.
void OpenToExactLength(benchmark::State& state, const char* kind)
{
    const QString path = Media(QString::fromLatin1(kind));
    quint32 exact = 0;
    {
        CMci mci(AudioOutputKind::Null);
        mci.Open(path);
        mci.Play();
        const quint32 guessed = mci.GetStatus(CMci::MCI_STATUS_LENGTH);
        while ((exact = mci.GetStatus(CMci::MCI_STATUS_LENGTH)) == guessed)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.counters["guessed_s"] = guessed / 1000.0;
        state.counters["exact_s"] = exact / 1000.0;
    }
    CMci mci(AudioOutputKind::Null);
    for (auto _ : state) {
        const auto start = Clock::now();
        mci.Open(path);
        mci.Play();
        while (mci.GetStatus(CMci::MCI_STATUS_LENGTH) != exact)
            std::this_thread::yield();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        mci.Stop();
    }
}
BENCHMARK_CAPTURE(OpenToExactLength, vbr10mb_mp3, "vbr10mb.mp3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenToExactLength, cut_wma, "cut.wma")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--cold-open-play") {
        CMci mci(AudioOutputKind::Null);
        const double seconds = OpenPlayOnce(mci, QString::fromLocal8Bit(argv[2]));
        std::printf("%.9f\n", seconds);
        return seconds < 0 ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
