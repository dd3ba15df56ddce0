// Playlist editing over 100,000 entries in a shown player window (goal: under 30 ms each):
// one filter keystroke, a refill, clear, remove one row, the duplicate test; plus the filter
// and the duplicate test on their own, the latter against the walk over the list it replaces.
#include "app/CSonviraDlg.h"
#include "playlist/CPathFilter.h"
#include "playlist/CPathIndex.h"
#include "support/FakePrompts.h"
#include "support/SonviraDlgTestSeam.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int kPaths = 100000;

CPathList MakePaths()
{
    CPathList paths;
    for (int i = 0; i < kPaths; ++i)
        paths.append(QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - 晴天 track.mp3")
                         .arg(i / 1000, 3, 10, QLatin1Char('0'))
                         .arg(i / 100 % 10)
                         .arg(i % 100 + 1));
    return paths;
}

struct Window
{
    Window() : paths(MakePaths())
    {
        CSonviraOptions options;
        options.prompts = &prompts;
        options.output = AudioOutputKind::Null;
        options.programDir = programDir.path();
        dlg = std::make_unique<CSonviraDlg>(options);
        dlg->show();
        Reset();
    }
    void Reset()
    {
        QLineEdit* filter = Seam().m_filterEdit;
        filter->blockSignals(true);
        filter->clear();
        filter->blockSignals(false);
        dlg->Player().SetPaths(paths);
        dlg->FillList(dlg->Player().Paths());
        QApplication::processEvents();
    }
    // Lets the view lay out and paint what the command changed, as the user would see it.
    static void Show() { QApplication::processEvents(); }
    CSonviraDlgTestSeam Seam() { return CSonviraDlgTestSeam(*dlg); }

    QTemporaryDir programDir;
    FakePrompts prompts;
    CPathList paths;
    std::unique_ptr<CSonviraDlg> dlg;
};

Window& Data()
{
    static Window window;
    return window;
}

// "Artist 01" holds 1% of the list; each keystroke refilters the whole list.
void BM_FilterKeystroke(benchmark::State& state)
{
    Window& w = Data();
    w.Reset();
    const QString texts[] = {QStringLiteral("Artist 01"), QStringLiteral("Artist 0")};
    int i = 0;
    for (auto _ : state) {
        w.Seam().m_filterEdit->setText(texts[i++ % 2]);
        Window::Show();
    }
    w.Reset();
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// Emptying the box shows all 100,000 entries again.
void BM_FilterCleared(benchmark::State& state)
{
    Window& w = Data();
    w.Reset();
    for (auto _ : state) {
        state.PauseTiming();
        w.Seam().m_filterEdit->setText(QStringLiteral("Artist 01"));
        Window::Show();
        state.ResumeTiming();
        w.Seam().m_filterEdit->clear();
        Window::Show();
    }
    w.Reset();
}
BENCHMARK(BM_FilterCleared)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Refill(benchmark::State& state)
{
    Window& w = Data();
    w.Reset();
    for (auto _ : state) {
        w.dlg->FillList(w.dlg->Player().Paths());
        Window::Show();
    }
}
BENCHMARK(BM_Refill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Clear(benchmark::State& state)
{
    Window& w = Data();
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        w.dlg->OnClear();
        Window::Show();
    }
    w.Reset();
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond)->UseRealTime();

// A row in the middle: the entry leaves the list and the view is refilled.
void BM_RemoveFromList(benchmark::State& state)
{
    Window& w = Data();
    w.Reset();
    for (auto _ : state) {
        QTableView* list = w.Seam().m_listSongs;
        list->setCurrentIndex(list->model()->index(kPaths / 2, 0));
        w.dlg->OnRemoveFromList();
        Window::Show();
        if (w.dlg->Player().Paths().isEmpty()) {
            state.PauseTiming();
            w.Reset();
            state.ResumeTiming();
        }
    }
    w.Reset();
}
BENCHMARK(BM_RemoveFromList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterAlone(benchmark::State& state)
{
    const CPathList& paths = Data().paths;
    for (auto _ : state)
        benchmark::DoNotOptimize(CPathFilter::Apply(paths, QStringLiteral("Artist 01")));
}
BENCHMARK(BM_FilterAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The duplicate test for a path that is not in the list (the worst case for a walk).
void BM_DuplicateTestIndex(benchmark::State& state)
{
    Window& w = Data();
    w.Reset();
    const QString absent = QStringLiteral("/home/user/Music/none.mp3");
    for (auto _ : state)
        benchmark::DoNotOptimize(w.dlg->Player().IsInPlaylist(absent));
}
BENCHMARK(BM_DuplicateTestIndex)->Unit(benchmark::kMicrosecond);

void BM_DuplicateTestWalk(benchmark::State& state)
{
    const CPathList& paths = Data().paths;
    const QString absent = QStringLiteral("/home/user/Music/none.mp3");
    for (auto _ : state)
        benchmark::DoNotOptimize(paths.contains(absent));
}
BENCHMARK(BM_DuplicateTestWalk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Data();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Data().dlg.reset();
    return 0;
}
