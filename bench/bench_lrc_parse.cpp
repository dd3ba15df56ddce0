// A .lrc of nearly the reader's 1 MiB: an ordinary one of 10,000 timed lines against the shapes
// that once made the parser's work or its output grow with the square of the file (a line sung
// 80,000 times before a long text, many lines of many tags, word times after blanks, one huge
// line). Each is decoded, parsed and joined as the MPRIS metadata joins it.
#include "lyrics/CLrcDecoder.h"
#include "lyrics/CLrcParser.h"
#include "lyrics/CLyricsLoader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{
QByteArray Ordinary()
{
    QByteArray file;
    for (int i = 0; file.size() < CLyricsLoader::kMaxFileBytes - 200; ++i)
        file +=
            QStringLiteral(
                "[%1:%2.%3]天青色等烟雨而我在等你炊烟袅袅升起隔江千万里在瓶底书汉隶仿前朝的飘逸\n")
                .arg(i / 6000, 2, 10, QLatin1Char('0'))
                .arg(i / 100 % 60, 2, 10, QLatin1Char('0'))
                .arg(i % 100, 2, 10, QLatin1Char('0'))
                .toUtf8();
    return file;
}

void Run(benchmark::State& state, const QByteArray& file)
{
    if (file.size() > CLyricsLoader::kMaxFileBytes) {
        state.SkipWithError("larger than the reader takes");
        return;
    }
    for (auto _ : state) {
        const std::optional<CLyrics> lyrics = CLrcParser::Parse(CLrcDecoder::Decode(file));
        if (!lyrics)
            state.SkipWithError("refused");
        else
            benchmark::DoNotOptimize(lyrics->Text());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_LrcOrdinary(benchmark::State& state)
{
    static const QByteArray file = Ordinary();
    Run(state, file);
}
BENCHMARK(BM_LrcOrdinary)->Unit(benchmark::kMillisecond);

void BM_LrcManyTagsLongText(benchmark::State& state)
{
    static const QByteArray file = QByteArray("[0:00]").repeated(80000) + QByteArray(500000, 'x');
    Run(state, file);
}
BENCHMARK(BM_LrcManyTagsLongText)->Unit(benchmark::kMillisecond);

void BM_LrcManyLinesManyTags(benchmark::State& state)
{
    static const QByteArray file =
        (QByteArray("[0:00]").repeated(100) + QByteArray(20, 'y') + '\n').repeated(1680);
    Run(state, file);
}
BENCHMARK(BM_LrcManyLinesManyTags)->Unit(benchmark::kMillisecond);

void BM_LrcWordTimesAfterBlanks(benchmark::State& state)
{
    static const QByteArray file = QByteArray("[0:00]").repeated(20) +
                                   QByteArray(" <0:00>").repeated(70000) +
                                   QByteArray("a<0:00>").repeated(70000);
    Run(state, file);
}
BENCHMARK(BM_LrcWordTimesAfterBlanks)->Unit(benchmark::kMillisecond);

void BM_LrcHugeLine(benchmark::State& state)
{
    static const QByteArray file = "[0:00]" + QByteArray(CLyricsLoader::kMaxFileBytes - 6, 'z');
    Run(state, file);
}
BENCHMARK(BM_LrcHugeLine)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
