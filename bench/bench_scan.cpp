// Folder scan of a generated tree of 100,000 files (1,000 folders of 100): the walk alone,
// `find DIR -name '*mp3'` over the same tree as the floor a walk cannot beat, and the whole
// "添加文佳夹" in a shown player window, with the longest time the UI thread went without
// turning its event loop while the scan ran.
#include "app/CSonviraDlg.h"
#include "playlist/CFolderWalker.h"
#include "support/FakePrompts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace
{

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;
constexpr int kFiles = kFolders * kFilesPerFolder;

// CPU time of the calling thread: unlike the wall clock, not stretched by other processes.
qint64 ThreadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Picks the one folder of the benchmark, however often it is asked.
struct ChosenFolder : FakePrompts
{
    QString ChooseFolder(QWidget*, const QString&) override { return folder; }
    QString folder;
};

struct Tree
{
    Tree()
    {
        for (int d = 0; d < kFolders; ++d) {
            const QString folder = QStringLiteral("%1/Artist %2/Album %3")
                                       .arg(dir.path())
                                       .arg(d / 10, 3, 10, QLatin1Char('0'))
                                       .arg(d % 10);
            QDir().mkpath(folder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                QFile file(QStringLiteral("%1/%2 - track.mp3").arg(folder).arg(f + 1));
                file.open(QIODevice::WriteOnly);
            }
        }
    }
    QTemporaryDir dir;
};

Tree& Data()
{
    static Tree tree;
    return tree;
}

void BM_Walk(benchmark::State& state)
{
    std::atomic<bool> stop{false};
    for (auto _ : state) {
        CFolderWalker walker(CPathList(), CPathIndex(), stop);
        int found = 0;
        walker.Walk(Data().dir.path(),
                    [&](ScanEvent&& e) { found += e.kind == ScanEvent::Kind::Found; });
        if (found != kFiles)
            state.SkipWithError("wrong file count");
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindCommand(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess find;
        find.start(QStringLiteral("find"),
                   {Data().dir.path(), QStringLiteral("-name"), QStringLiteral("*mp3")});
        find.waitForFinished(-1);
        const int found = static_cast<int>(find.readAllStandardOutput().count('\n'));
        if (found != kFiles)
            state.SkipWithError("wrong file count");
    }
}
BENCHMARK(BM_FindCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole command in a shown window: from the folder chosen to the last row in the view.
void BM_WindowScan(benchmark::State& state)
{
    QTemporaryDir programDir;
    ChosenFolder prompts;
    prompts.folder = Data().dir.path();
    CSonviraOptions options;
    options.prompts = &prompts;
    options.output = AudioOutputKind::Null;
    options.programDir = programDir.path();
    CSonviraDlg dlg(options);
    dlg.show();

    double longestGapMs = 0;
    double longestBusyMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dlg.OnClear();
        QApplication::processEvents();
        state.ResumeTiming();

        // A 1 ms timer: the longest wait between two of its ticks is the longest time input
        // would have waited (wall clock), and the most CPU the UI thread spent in one such
        // stretch (its own CPU clock, which a loaded machine does not stretch).
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 gap = 0;
        qint64 lastCpu = ThreadCpuNs();
        qint64 busy = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gap = std::max(gap, now - last);
            last = now;
            const qint64 cpu = ThreadCpuNs();
            busy = std::max(busy, cpu - lastCpu);
            lastCpu = cpu;
        });
        clock.start();
        tick.start();
        dlg.OnAddFolder();
        while (dlg.Player().IsScanRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tick.stop();
        longestGapMs = std::max(longestGapMs, static_cast<double>(gap) / 1e6);
        longestBusyMs = std::max(longestBusyMs, static_cast<double>(busy) / 1e6);
        if (dlg.Player().Paths().size() != kFiles)
            state.SkipWithError("wrong file count");
    }
    state.counters["longest_ui_gap_ms"] = longestGapMs;
    state.counters["longest_ui_busy_ms"] = longestBusyMs;
    dlg.OnClear();
}
BENCHMARK(BM_WindowScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A second scan of the same tree: every file is already in the playlist.
void BM_WindowRescan(benchmark::State& state)
{
    QTemporaryDir programDir;
    ChosenFolder prompts;
    prompts.folder = Data().dir.path();
    CSonviraOptions options;
    options.prompts = &prompts;
    options.output = AudioOutputKind::Null;
    options.programDir = programDir.path();
    CSonviraDlg dlg(options);
    dlg.show();
    dlg.OnAddFolder();
    while (dlg.Player().IsScanRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        dlg.OnAddFolder();
        while (dlg.Player().IsScanRunning())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (dlg.Player().Paths().size() != kFiles)
            state.SkipWithError("a file was added twice");
    }
    dlg.OnClear();
}
BENCHMARK(BM_WindowRescan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Data(); // built here so that no benchmark's first iteration pays for it
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
