// A file opened while no sound server answers opens at once and plays once one does;
// pulse_late.sh keeps the server away or stopped meanwhile. It prints "opened in T ms" at once.
// The bounds leave room for a busy machine; the times are printed.

#include "PulseTestPlayer.h"
#include "audio/CMci.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace
{
// An open while no server answered took the set-up timeout (3 s); it must not wait at all.
constexpr qint64 kOpenMs = 1000;
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMci mci(AudioOutputKind::Pulse);
    QElapsedTimer clock;
    clock.start();
    if (const int status = OpenFromCommandLine(mci, argc, argv); status != 0)
        return status;
    const qint64 took = clock.elapsed();
    std::printf("opened in %lld ms\n", static_cast<long long>(took));
    std::fflush(stdout);
    if (took >= kOpenMs) {
        std::fprintf(stderr, "the open waited for the server\n");
        return 1;
    }
    mci.Play();
    if (WithinMs(60000, [&] { return PositionMs(mci) >= 1000; }) < 0) {
        std::fprintf(stderr, "the song did not play once the server answered\n");
        return 1;
    }
    if (WithinMs(30000, [&] { return mci.IsAtEnd(); }) < 0) {
        std::fprintf(stderr, "the song did not end\n");
        return 1;
    }
    std::printf("played\n");
    return 0;
}
