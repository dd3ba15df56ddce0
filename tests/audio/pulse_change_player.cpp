// Another song picked while one plays (a double-click, ‹ or ›): its clock moves with its sound
// from the first sample, also when the sink went idle between the two streams. Against a private
// server with no other stream, so the sink falls idle at once; pulse_change.sh runs it.

#include "PulseTestPlayer.h"
#include "audio/CMci.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SONG SONG\n", argv[0]);
        return 2;
    }
    CMci mci(AudioOutputKind::Pulse);
    if (const int status = OpenFromCommandLine(mci, argc, argv); status != 0)
        return status;
    if (!PlayFirstSecond(mci))
        return 1;
    bool ok = true;
    for (int round = 0; round < 5; ++round) {
        mci.Open(QString::fromLocal8Bit(argv[round % 2 + 1]));
        mci.Play();
        QElapsedTimer clock;
        clock.start();
        // One and a half seconds on, the clock has moved about as far; a clock that stood still
        // or ran ahead and stepped back reads far less.
        quint32 last = 0;
        bool steppedBack = false;
        while (clock.elapsed() < 1500) {
            const quint32 now = PositionMs(mci);
            steppedBack = steppedBack || now + 20 < last;
            last = std::max(last, now);
            QThread::msleep(5);
        }
        const quint32 at = PositionMs(mci);
        std::printf("round %d: at %u ms after 1500 ms%s\n", round, at,
                    steppedBack ? ", stepped back" : "");
        if (at < 1200 || at > 1600 || steppedBack)
            ok = false;
    }
    mci.Stop();
    return ok ? 0 : 1;
}
