// Playlist file of 100,000 paths of 80 bytes: encode/decode in memory, save/load through the
// file system, and `cat` of the same file as the floor a loader cannot beat.
#include "playlist/CPlaylistFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{

constexpr int kPaths = 100000;
constexpr int kPathBytes = 80;

CPathList MakePaths()
{
    CPathList paths;
    for (int i = 0; i < kPaths; ++i) {
        QString path = QStringLiteral("/home/user/Music/Artist %1/Album %2/%3 - track.mp3")
                           .arg(i / 1000, 4, 10, QLatin1Char('0'))
                           .arg(i / 10 % 100, 2, 10, QLatin1Char('0'))
                           .arg(i, 6, 10, QLatin1Char('0'));
        path.insert(path.lastIndexOf(QLatin1Char('.')),
                    QString(kPathBytes - path.size(), QLatin1Char('x')));
        paths.append(path);
    }
    return paths;
}

struct Fixture
{
    Fixture() : paths(MakePaths()), bytes(CPlaylistFile::Encode(paths))
    {
        filePath = dir.filePath(QStringLiteral("Default.xpl"));
        CPlaylistFile::Save(filePath, paths);
    }

    QTemporaryDir dir;
    CPathList paths;
    QByteArray bytes;
    QString filePath;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void SetFileCounters(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * Data().bytes.size());
    state.SetItemsProcessed(state.iterations() * kPaths);
}

void BM_Encode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CPlaylistFile::Encode(Data().paths));
    SetFileCounters(state);
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

// The same count of paths in Chinese: three bytes per character in the file.
void BM_EncodeChinese(benchmark::State& state)
{
    static const CPathList paths = [] {
        CPathList list;
        for (int i = 0; i < kPaths; ++i)
            list.append(
                QString::fromUtf8("/音乐/歌手%1/专辑/第%2首歌曲的名字.mp3").arg(i / 100).arg(i));
        return list;
    }();
    for (auto _ : state)
        benchmark::DoNotOptimize(CPlaylistFile::Encode(paths));
    state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_EncodeChinese)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CPlaylistFile::Decode(Data().bytes));
    SetFileCounters(state);
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// Includes the flush to disk and rename that make the save safe.
void BM_Save(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CPlaylistFile::Save(Data().filePath, Data().paths));
    SetFileCounters(state);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load(benchmark::State& state)
{
    for (auto _ : state) {
        auto result = CPlaylistFile::Load(Data().filePath);
        if (result.paths.size() != kPaths)
            state.SkipWithError("wrong path count");
        benchmark::DoNotOptimize(result);
    }
    SetFileCounters(state);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole `cat` process reading the file: the reference for the load figure.
void BM_CatFile(benchmark::State& state)
{
    const QByteArray command = "cat '" + QFile::encodeName(Data().filePath) + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.constData()) != 0)
            state.SkipWithError("cat failed");
    }
    SetFileCounters(state);
}
BENCHMARK(BM_CatFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Data(); // built here so that no benchmark's first iteration pays for it
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
