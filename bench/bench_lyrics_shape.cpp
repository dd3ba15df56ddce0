// The desktop lyrics window's cost per change of what it shows, composited (translucent) and
// without a compositor (shaped to its words): a new line in a row, which draws the row and, shaped,
// takes its outline and sets the window's shape; and a step of the fill, which several times a
// second moves the sung part's edge and never reshapes. Run under X (DISPLAY) for the shape's
// real cost at the server; offscreen otherwise.
#include "lyrics/CDesktopLyricsWindow.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace
{
const QString kLines[] = {
    QStringLiteral("素胚勾勒出青花笔锋浓转淡"), QStringLiteral("瓶身描绘的牡丹一如你初妆"),
    QStringLiteral("冉冉檀香透过窗心事我了然"), QStringLiteral("宣纸上走笔至此搁一半")};

void Prepare(CDesktopLyricsWindow& window, bool shaped, benchmark::State& state)
{
    window.SetCompositing(!shaped);
    window.SetFill(-1, 0, 0, 0.0);
    window.SetRows(kLines[0], kLines[1]);
    QApplication::processEvents();
    state.SetLabel(shaped ? "shaped" : "composited");
}

// The line below moves up and a new one comes in, as each line of a song begins; what it
// paints is painted before the next.
void NewLine(benchmark::State& state, CDesktopLyricsWindow& window, bool shaped)
{
    Prepare(window, shaped, state);
    int i = 1;
    for (auto _ : state) {
        window.SetRows(kLines[i % 4], kLines[(i + 1) % 4]);
        QApplication::processEvents();
        ++i;
    }
}

// One step of the fill across the top row, painted.
void FillStep(benchmark::State& state, CDesktopLyricsWindow& window, bool shaped)
{
    Prepare(window, shaped, state);
    int step = 0;
    for (auto _ : state) {
        window.SetFill(0, 0, kLines[0].size(), (step % 100) / 100.0);
        QApplication::processEvents();
        ++step;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CDesktopLyricsWindow window;
    window.SetPixelSize(34);
    window.SetRows(kLines[0], kLines[1]);
    window.show();
    while (!window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (const bool shaped : {false, true}) {
        const char* how = shaped ? "/shaped" : "/composited";
        benchmark::RegisterBenchmark((std::string("BM_NewLine") + how).c_str(), NewLine,
                                     std::ref(window), shaped)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_FillStep") + how).c_str(), FillStep,
                                     std::ref(window), shaped)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
