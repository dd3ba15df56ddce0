// Tag titles over a list of 100,000 tagged songs in a shown player window, the option on:
//   - the first screen of tag titles after the window appears, from the cache (goal ≤ 50 ms);
//   - the first full read of all 100,000 files, without a cache: the longest the window's
//     thread went without running its events (goal: no stall over 16 ms), and how long the
//     whole read took.
// The songs are hard links to one small MP3 tagged in GBK, so the figures are of the reading
// and the window, not of the disk.
#include "app/CSonviraDlg.h"
#include "playlist/CPlaylistFile.h"
#include "playlist/CTagLoader.h"
#include "playlist/CTagTitles.h"
#include "support/FakePrompts.h"
#include "tag/CTagCache.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace
{

constexpr int kSongs = 100000;
const QString kTitle = QStringLiteral("刘德华 - 爱你一万年");

bool Run(const QString& command)
{
    const int status = std::system(QFile::encodeName(command).constData());
    if (status != 0)
        std::fprintf(stderr, "failed (%d): %s\n", status, qPrintable(command));
    return status == 0;
}

// 100,000 names for one tagged song, a playlist of them and a cache of their tags.
struct Library
{
    // Everything in root, which must exist.
    explicit Library(const QString& root)
    {
        const QString tone = root + QStringLiteral("/tone.mp3");
        longSong = root + QStringLiteral("/long.mp3");
        const QString song = root + QStringLiteral("/song.mp3");
        if (!Run(QStringLiteral("ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                                "sine=frequency=440:duration=1 -c:a libmp3lame -b:a 32k '%1'")
                     .arg(tone)) ||
            !Run(QStringLiteral("ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                                "sine=frequency=440:duration=60 -c:a libmp3lame -b:a 192k '%1'")
                     .arg(longSong)) ||
            !Run(QStringLiteral("/usr/bin/python3 '%1/tests/support/tag_song.py' gbk_v23 '%2' '%3'")
                     .arg(QStringLiteral(SONVIRA_SOURCE_DIR), tone, song)))
            std::abort();
        // A file system takes some tens of thousands of links to one file, so ten copies.
        constexpr int kCopies = 10;
        for (int c = 0; c < kCopies; ++c)
            QFile::copy(song, song + QString::number(c));
        for (int i = 0; i < kSongs; ++i) {
            const QString folder = QStringLiteral("%1/Music/Artist %2/Album %3")
                                       .arg(root)
                                       .arg(i / 1000, 3, 10, QLatin1Char('0'))
                                       .arg(i / 100 % 10);
            if (i % 100 == 0)
                QDir().mkpath(folder);
            const QString path = QStringLiteral("%1/%2 - 晴天 track.mp3")
                                     .arg(folder)
                                     .arg(i % 100 + 1, 2, 10, QLatin1Char('0'));
            const QString copy = song + QString::number(i % kCopies);
            if (::link(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) !=
                0) {
                std::perror("link");
                std::abort();
            }
            paths.append(path);
        }
        playlist = root + QStringLiteral("/Default.xpl");
        if (!CPlaylistFile::Save(playlist, paths)) {
            std::fprintf(stderr, "playlist not saved\n");
            std::abort();
        }
        // The cache as an earlier run with the option on left it.
        CTagTitles titles;
        titles.ReadAll(paths);
        while (titles.KnownTitle(paths.at(kSongs - 1)) != kTitle)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        cache = root + QStringLiteral("/Default.tags");
        if (!titles.SaveCache(cache, paths))
            std::abort();
    }

    CPathList paths;
    QString longSong; // a minute to play
    QString playlist;
    QString cache;
};

Library& Songs()
{
    static QTemporaryDir dir;
    static Library library(dir.path());
    return library;
}

// A program folder with the list, the option on and, when asked, the cache.
struct Window
{
    explicit Window(bool withCache)
    {
        const QString program = programDir.path();
        QFile::copy(Songs().playlist, program + QStringLiteral("/Default.xpl"));
        if (withCache)
            QFile::copy(Songs().cache, program + QStringLiteral("/Default.tags"));
        QFile ini(program + QStringLiteral("/lanxiu.ini"));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[configuration]\nTagTitles=1\n") < 0)
            std::abort();
        ini.close();
        options.prompts = &prompts;
        options.output = AudioOutputKind::Null;
        options.programDir = program;
        options.loadPlaylistLater = true; // as the program does
        options.saveFiles = false;
    }

    QString NameAt(int row) const
    {
        const QAbstractItemModel* model =
            dlg->findChild<QTableView*>(QStringLiteral("songList"))->model();
        return row < model->rowCount() ? model->data(model->index(row, 1)).toString() : QString();
    }

    QTemporaryDir programDir;
    FakePrompts prompts;
    CSonviraOptions options;
    std::unique_ptr<CSonviraDlg> dlg;
};

void BM_FirstScreenFromCache(benchmark::State& state)
{
    Songs();
    for (auto _ : state) {
        Window w(true);
        w.dlg = std::make_unique<CSonviraDlg>(w.options);
        w.dlg->show();
        QApplication::processEvents();
        QElapsedTimer shown;
        shown.start();
        while (w.NameAt(0) != kTitle)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        state.SetIterationTime(shown.nsecsElapsed() / 1e9);
        state.PauseTiming();
        w.dlg.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstScreenFromCache)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

// CPU time of this process in ms, the tag reading thread left out.
double CpuMsBesideTheReader()
{
    double ticks = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        if (comm.readAll().trimmed() == CTagLoader::kThreadName)
            continue;
        // utime and stime are the 12th and 13th fields after the ")" that ends the name.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            ticks += fields.at(11).toDouble() + fields.at(12).toDouble();
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A song playing on the null output for 10 s, three times, with the first full read of the 100,000
// songs running beside it (1) or not (0): the CPU of everything but the reading thread, in % of one
// core, which the reading must leave as it was.
void BM_PlaybackCpu(benchmark::State& state)
{
    const bool reading = state.range(0) != 0;
    Songs();
    double cpuMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        Window w(false);
        if (!reading) {
            QFile ini(w.programDir.path() + QStringLiteral("/lanxiu.ini"));
            if (!ini.open(QIODevice::WriteOnly) || ini.write("[configuration]\nTagTitles=0\n") < 0)
                std::abort();
        }
        w.dlg = std::make_unique<CSonviraDlg>(w.options);
        w.dlg->show();
        w.dlg->Player().OpenAndPlay(Songs().longSong);
        QElapsedTimer clock;
        clock.start();
        const double before = CpuMsBesideTheReader();
        QEventLoop tenSeconds;
        QTimer::singleShot(10000, &tenSeconds, &QEventLoop::quit);
        tenSeconds.exec();
        cpuMs += CpuMsBesideTheReader() - before;
        wallMs += static_cast<double>(clock.elapsed());
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        w.dlg.reset();
    }
    state.counters["cpu_percent"] = cpuMs / wallMs * 100;
}
BENCHMARK(BM_PlaybackCpu)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The cache file of 100,000 songs read in, on the reading thread before any song.
void BM_CacheLoad(benchmark::State& state)
{
    const QString file = Songs().cache;
    for (auto _ : state) {
        CTagCache cache;
        if (!cache.Load(file))
            std::abort();
        benchmark::DoNotOptimize(cache.Size());
    }
}
BENCHMARK(BM_CacheLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstFullRead(benchmark::State& state)
{
    Songs();
    double longestStallMs = 0;
    for (auto _ : state) {
        Window w(false);
        w.dlg = std::make_unique<CSonviraDlg>(w.options);
        w.dlg->show();
        QApplication::processEvents();
        auto* titles = w.dlg->findChild<CTagTitles*>();
        if (titles == nullptr)
            std::abort();
        // A timer that should fire every millisecond: each gap beyond that is the window's
        // thread busy with something else.
        QElapsedTimer sinceTick;
        sinceTick.start();
        double stall = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        tick.start(1);
        QElapsedTimer read;
        read.start();
        const QString last = Songs().paths.at(kSongs - 1);
        while (titles->KnownTitle(last) != kTitle)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.SetIterationTime(read.nsecsElapsed() / 1e9);
        tick.stop();
        longestStallMs = std::max(longestStallMs, stall);
        state.PauseTiming();
        w.dlg.reset();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longestStallMs;
    state.counters["files_per_s"] =
        benchmark::Counter(kSongs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FirstFullRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

// bench_tag_titles --make-library DIR: only builds the songs, their playlist (Default.xpl) and
// their cache (Default.tags) in DIR and keeps them, for bench/tag_titles_startup.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--make-library") == 0) {
        const QString root = QFile::decodeName(argv[2]);
        if (!QDir().mkpath(root))
            return 1;
        Library library(root);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
