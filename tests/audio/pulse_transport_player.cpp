// Pause, resume and seek through the PulseAudio output take effect at the speaker, not after
// what the output keeps queued at the server. pulse_transport.sh runs it against a private
// server. The bounds leave room for a busy machine; the times are printed, and bench/ holds the
// goal of one tick.

#include "PulseTestPlayer.h"
#include "audio/CMci.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace
{
// A loaded machine may answer late, but sooner than what is queued at the server (a second) plays.
constexpr qint64 kAnswerMs = 500;
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMci mci(AudioOutputKind::Pulse);
    if (const int status = OpenFromCommandLine(mci, argc, argv); status != 0)
        return status;
    const auto position = [&mci] { return PositionMs(mci); };
    if (!PlayFirstSecond(mci))
        return 1;
    bool ok = true;

    // Paused: the clock, which is what the speaker plays, stands still from the next tick on.
    mci.Pause();
    QThread::msleep(kAnswerMs);
    const quint32 paused = position();
    QThread::msleep(400);
    const quint32 still = position();
    std::printf("paused at %u ms, %u ms 400 ms later\n", paused, still);
    if (still > paused + 5) {
        std::fprintf(stderr, "the sound went on %u ms after the pause\n", still - paused);
        ok = false;
    }
    mci.Resume();
    const qint64 resumed = WithinMs(kAnswerMs, [&] { return position() > still + 5; });
    std::printf("resumed after %lld ms\n", static_cast<long long>(resumed));
    if (resumed < 0) {
        std::fprintf(stderr, "the sound did not resume\n");
        ok = false;
    }

    // A seek: the new place is heard at once, not after what was queued before it.
    mci.Seek(3000);
    mci.Play();
    const qint64 sought =
        WithinMs(kAnswerMs, [&] { return position() >= 3000 && position() < 3000 + kAnswerMs; });
    QThread::msleep(200);
    const quint32 after = position();
    std::printf("seek to 3000 ms answered after %lld ms, at %u ms 200 ms later\n",
                static_cast<long long>(sought), after);
    // What the sink had mixed ahead of the old place (a quarter second) is not heard either.
    if (sought < 0 || after <= 3000 || after > 3000 + 200 + kAnswerMs) {
        std::fprintf(stderr, "the seek was not heard at once\n");
        ok = false;
    }
    mci.Stop();
    return ok ? 0 : 1;
}
