// The sound server goes away mid-song and comes back; pulse_reconnect.sh kills and restarts it
// and records its sink. The player plays 2 s ("playing"), waits to be told of the loss ("lost at
// P ms"), and checks that the clock stands at P while no server answers and that the song plays
// on from P by itself once one does, to its end. The bounds leave room for a busy machine; the
// times are printed.

#include "PulseTestPlayer.h"
#include "audio/CMci.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>

namespace
{
// The clock may stand a little off after a new stream, never a whole buffer (a second).
constexpr quint32 kPlaceMs = 300;

int Reconnect(CMci& mci, const AvailabilityCount& told)
{
    const std::atomic<int>& lost = told.lost;
    const std::atomic<int>& back = told.back;
    mci.Play();
    if (WithinMs(10000, [&] { return PositionMs(mci) >= 2000; }) < 0) {
        std::fprintf(stderr, "the song did not play\n");
        return 1;
    }
    std::printf("playing\n");
    std::fflush(stdout);
    if (WithinMs(30000, [&] { return lost > 0; }) < 0) {
        std::fprintf(stderr, "the loss of the server was not told\n");
        return 1;
    }
    const quint32 place = PositionMs(mci);
    std::printf("lost at %u ms\n", place);
    std::fflush(stdout);
    // Without a server nothing is heard, so the clock stands still and the song does not end.
    quint32 drift = 0;
    if (WithinMs(60000,
                 [&] {
                     drift = std::max(drift, PositionMs(mci) > place ? PositionMs(mci) - place : 0);
                     return back > 0 || mci.IsAtEnd() || !mci.IsOpen();
                 }) < 0 ||
        back == 0) {
        std::fprintf(stderr, "the return of the server was not told\n");
        return 1;
    }
    const quint32 resumedAt = PositionMs(mci);
    std::printf("back at %u ms, %u ms on while lost\n", resumedAt, drift);
    if (drift > kPlaceMs || resumedAt > place + kPlaceMs) {
        std::fprintf(stderr, "the place was lost\n");
        return 1;
    }
    const qint64 going = WithinMs(5000, [&] { return PositionMs(mci) >= place + 500; });
    std::printf("played on after %lld ms\n", static_cast<long long>(going));
    if (going < 0) {
        std::fprintf(stderr, "the song did not play on\n");
        return 1;
    }
    if (WithinMs(30000, [&] { return mci.IsAtEnd(); }) < 0) {
        std::fprintf(stderr, "the song did not end\n");
        return 1;
    }
    std::printf("ended, told lost %d and back %d times\n", lost.load(), back.load());
    return lost == 1 && back == 1 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMci mci(AudioOutputKind::Pulse);
    const AvailabilityCount told(mci);
    if (const int status = OpenFromCommandLine(mci, argc, argv); status != 0)
        return status;
    return Reconnect(mci, told);
}
