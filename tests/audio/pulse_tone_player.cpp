// Plays one file to its end through the PulseAudio output; pulse_tone.sh records what the sound
// server received. Exits 0 when the device reported a sound playback from start to end.

#include "PulseTestPlayer.h"
#include "audio/CMci.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMci mci(AudioOutputKind::Pulse);
    if (const int status = OpenFromCommandLine(mci, argc, argv); status != 0)
        return status;
    const quint32 length = mci.GetStatus(CMci::MCI_STATUS_LENGTH);
    mci.SetVolume(1000);
    QElapsedTimer clock;
    clock.start();
    mci.Play();

    quint32 halfway = 0;
    qint64 halfwayAt = 0;
    while (!mci.IsAtEnd() && clock.elapsed() < length + 5000) {
        QThread::msleep(10);
        if (!halfway && clock.elapsed() >= length / 2) {
            halfway = mci.GetStatus(CMci::MCI_STATUS_POSITION);
            halfwayAt = clock.elapsed();
        }
    }
    const qint64 ended = clock.elapsed();
    const quint32 position = mci.GetStatus(CMci::MCI_STATUS_POSITION);
    std::printf("length %u ms, position %u ms after %lld ms, ended after %lld ms\n", length,
                halfway, static_cast<long long>(halfwayAt), static_cast<long long>(ended));

    bool ok = true;
    if (!mci.IsAtEnd() || position != length) {
        std::fprintf(stderr, "did not reach the end (position %u)\n", position);
        ok = false;
    }
    // The clock is what the listener hears: never ahead of real time by the server's buffer (a
    // clock that counts what was queued would be), and running. A busy machine may starve the
    // stream, so lagging behind real time is no fault.
    const qint64 heard = halfway;
    if (heard > halfwayAt + 100 || heard <= 0) {
        std::fprintf(stderr, "position %u ms does not follow real time %lld ms\n", halfway,
                     static_cast<long long>(halfwayAt));
        ok = false;
    }
    // The end comes once the output has played everything, not when the last block was queued.
    if (ended < static_cast<qint64>(length) - 100) {
        std::fprintf(stderr, "end reported after %lld ms for %u ms of sound\n",
                     static_cast<long long>(ended), length);
        ok = false;
    }
    mci.Stop();
    return ok ? 0 : 1;
}
