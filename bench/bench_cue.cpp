// Album images with cue sheets: a 99-track GBK sheet parsed; the folder walk over 100,000 files
// of which 1,000 are images with a sheet beside them, against the same tree without sheets;
// and the CPU a track change inside an image costs against playing on within a track.
#include "audio/CMci.h"
#include "playlist/CCueSheet.h"
#include "playlist/CFolderWalker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <ctime>

namespace
{

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;
constexpr int kFiles = kFolders * kFilesPerFolder;
constexpr int kTracksPerAlbum = 12;

// Runs the text through an iconv child process and returns what it prints. Nothing checks the exit
// state, so a failed conversion shows up only as an empty or short result.
QByteArray Gbk(const QString& text)
{
    // The bench's texts are written once in GBK with iconv, as a ripper on Windows writes them.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QStringLiteral("GBK")});
    iconv.waitForStarted();
    iconv.write(text.toUtf8());
    // iconv reads until end of input, so without closing the channel it would keep waiting for
    // more and the wait below would run to its timeout.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return iconv.readAllStandardOutput();
}

QString SheetText(int tracks, const QString& file)
{
    QString text = QStringLiteral("REM GENRE \"流行\"\r\nREM DATE 2001\r\n"
                                  "REM REPLAYGAIN_ALBUM_GAIN -7.25 dB\r\n"
                                  "PERFORMER \"周杰伦\"\r\nTITLE \"范特西\"\r\n"
                                  "FILE \"%1\" WAVE\r\n")
                       .arg(file);
    for (int t = 1; t <= tracks; ++t) {
        // Starts lie 200 s apart, so the minutes grow from track to track and the indexes stay in
        // order. The seconds are halved, which keeps them at 30 or less even after the + 1 for
        // INDEX 01. Track 1: 200 s gives 03:10:00 for INDEX 00 and 03:11:37 for INDEX 01.
        const int seconds = t * 200;
        text += QStringLiteral("  TRACK %1 AUDIO\r\n    TITLE \"第%1首 晴天\"\r\n"
                               "    PERFORMER \"周杰伦\"\r\n"
                               "    REM REPLAYGAIN_TRACK_GAIN -6.5 dB\r\n"
                               "    INDEX 00 %2:%3:00\r\n    INDEX 01 %2:%4:37\r\n")
                    .arg(t, 2, 10, QLatin1Char('0'))
                    .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 60 / 2, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 60 / 2 + 1, 2, 10, QLatin1Char('0'));
    }
    return text;
}

void BM_ParseSheet99(benchmark::State& state)
{
    // Converted before the loop, so the child process is not timed; detecting the encoding and
    // decoding are, as FromBytes gets raw bytes.
    const QByteArray bytes = Gbk(SheetText(99, QStringLiteral("范特西.wav")));
    for (auto _ : state) {
        const std::optional<CCueSheet> sheet = CCueSheet::FromBytes(bytes);
        if (!sheet || sheet->Tracks().size() != 99 || sheet->Encoding() != TextEncoding::Gb18030)
            state.SkipWithError("sheet misread");
        benchmark::DoNotOptimize(sheet);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ParseSheet99)->Unit(benchmark::kMicrosecond);

// 1,000 folders of 100 files; with albums, one file of each folder is an image with its sheet.
struct Tree
{
    explicit Tree(bool albums)
    {
        // The sheet names a .wav while the image beside it is a .flac, so the expected count is
        // reached only if the walker matches the two despite the suffix.
        const QByteArray sheet = Gbk(SheetText(kTracksPerAlbum, QStringLiteral("专辑.wav")));
        for (int d = 0; d < kFolders; ++d) {
            // Ten albums to an artist: d = 123 gives "Artist 012/Album 3".
            const QString folder = QStringLiteral("%1/Artist %2/Album %3")
                                       .arg(dir.path())
                                       .arg(d / 10, 3, 10, QLatin1Char('0'))
                                       .arg(d % 10);
            QDir().mkpath(folder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                const bool image = albums && f == 0;
                QFile file(image ? folder + QStringLiteral("/专辑.flac")
                                 : QStringLiteral("%1/%2 - track.mp3").arg(folder).arg(f + 1));
                // Opening for writing creates the file, which stays empty: the walk is measured on
                // names and sheets, not on audio data.
                file.open(QIODevice::WriteOnly);
            }
            if (albums) {
                QFile cue(folder + QStringLiteral("/专辑.cue"));
                cue.open(QIODevice::WriteOnly);
                cue.write(sheet);
            }
        }
    }
    QTemporaryDir dir;
};

void Walk(benchmark::State& state, bool albums, int expected)
{
    // Both trees are built on the first call, whichever case runs, and stay until the program
    // exits. This happens before the loop and so is not timed.
    static Tree plain(false);
    static Tree withAlbums(true);
    const Tree& tree = albums ? withAlbums : plain;
    std::atomic<bool> stop{false};
    for (auto _ : state) {
        // A new walker with an empty list and index for each iteration, so no path counts as
        // already known from the round before.
        CFolderWalker walker(CPathList(), CPathIndex(), stop);
        int found = 0;
        walker.Walk(tree.dir.path(),
                    [&](ScanEvent&& e) { found += e.kind == ScanEvent::Kind::Found; });
        if (found != expected)
            state.SkipWithError("wrong entry count");
    }
    state.counters["entries"] = expected;
}

void BM_WalkPlain(benchmark::State& state)
{
    Walk(state, false, kFiles);
}
BENCHMARK(BM_WalkPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WalkWithAlbums(benchmark::State& state)
{
    // Each image gives way to its 12 tracks: 100,000 - 1,000 + 12,000 = 111,000 entries. The .cue
    // files add none of their own.
    Walk(state, true, kFiles - kFolders + kFolders * kTracksPerAlbum);
}
BENCHMARK(BM_WalkWithAlbums)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU time of all threads of the process together, so work done off the calling thread is
// included.
qint64 ProcessCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// An 8 s FLAC image of two 4 s tracks, made once with sox and flac.
QString Image()
{
    static QTemporaryDir dir;
    // The lambda runs once, on the first call. It uses dir without a capture because dir is
    // static, and dir must be declared first so that it exists by then.
    static const QString flac = [] {
        const QString wav = dir.filePath(QStringLiteral("image.wav"));
        const QString out = dir.filePath(QStringLiteral("image.flac"));
        QProcess::execute(QStringLiteral("sox"),
                          {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                           QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                           QStringLiteral("16"), wav, QStringLiteral("synth"), QStringLiteral("8"),
                           QStringLiteral("pinknoise"), QStringLiteral("vol"),
                           QStringLiteral("0.3")});
        QProcess::execute(QStringLiteral("flac"), {QStringLiteral("-s"), QStringLiteral("-f"),
                                                   QStringLiteral("-o"), out, wav});
        return out;
    }();
    return flac;
}

// Positions are worked out only when the rate is passed in. At 44,100 Hz track 0 gives {0, 176400}
// and track 1 gives {176400, -1}, having no later track to bound it.
TrackSpanAt Span(int track)
{
    return [track](int rate) {
        return TrackSpan{qint64(track) * 4 * rate, track == 0 ? qint64(4) * rate : -1};
    };
}

// Three seconds of real-time play on the null output, from 2.5 s into track 1: with the next
// track told, they cross into track 2 in the same decoder; without, they stay inside a track
// (from 0.5 s). CPU of the whole process over those seconds.
void PlayThreeSeconds(benchmark::State& state, bool crossing)
{
    CMci mci(AudioOutputKind::Null);
    mci.SetVolume(1000);
    double cpuMs = 0;
    int continued = 0;
    QObject::connect(&mci, &CMci::trackContinued, [&] { ++continued; });
    for (auto _ : state) {
        state.PauseTiming();
        mci.OpenTrack(QStringLiteral("track 1"), Image(), Span(0));
        if (crossing)
            mci.SetFollowingTrack(QStringLiteral("track 2"), Span(1));
        // From 2.5 s the track boundary at 4 s falls 1.5 s into the measured time; from 0.5 s play
        // ends near 3.5 s, still inside the first track.
        mci.Seek(crossing ? 2500 : 500);
        state.ResumeTiming();
        const qint64 before = ProcessCpuNs();
        mci.Play();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            // No event loop runs here, so events are handled by hand. The short sleep matters
            // because this thread's CPU time is counted too, and a busy loop would swamp the
            // figure.
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // Read before Stop(), so that stopping is not counted.
        cpuMs += double(ProcessCpuNs() - before) / 1e6;
        mci.Stop();
    }
    // One change is due per iteration. Without this check, a run that never crossed would pass as
    // a cheap track change.
    if (crossing && continued != int(state.iterations()))
        state.SkipWithError("the next track did not follow");
    // The result to compare: the benchmark's own time is about 3 s in both cases, since play is in
    // real time.
    state.counters["cpu_ms_per_3s"] = cpuMs / double(state.iterations());
}

void BM_PlayOnWithinTrack(benchmark::State& state)
{
    PlayThreeSeconds(state, false);
}
// A fixed count, as each iteration lasts 3 s: 15 s of play per case.
BENCHMARK(BM_PlayOnWithinTrack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PlayAcrossTrackChange(benchmark::State& state)
{
    PlayThreeSeconds(state, true);
}
BENCHMARK(BM_PlayAcrossTrackChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the flags it knows, so whatever is left is a mistyped one and
    // ends the run before any files are made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
