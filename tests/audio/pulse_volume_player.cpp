// Volume changes through the PulseAudio output are heard at once, not after what the output keeps
// queued at the server. pulse_volume.sh records the sink and compares: it prints the song's
// position at each change ("changes A B"), the sound lowered to a quarter at A and muted at B.

#include "PulseTestPlayer.h"
#include "audio/CMci.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMci mci(AudioOutputKind::Pulse);
    if (const int status = OpenFromCommandLine(mci, argc, argv); status != 0)
        return status;
    const auto position = [&mci] { return PositionMs(mci); };
    mci.SetVolume(1000);
    if (!PlayFirstSecond(mci))
        return 1;
    quint32 changes[2] = {};
    const int volumes[2] = {250, 0};
    for (int i = 0; i < 2; ++i) {
        changes[i] = position();
        mci.SetVolume(volumes[i]);
        // Long enough that a change heard only after the server's buffer is not heard at all.
        if (WithinMs(5000, [&] { return position() >= changes[i] + 500; }) < 0) {
            std::fprintf(stderr, "the song stopped\n");
            return 1;
        }
    }
    mci.Stop();
    std::printf("changes %u %u\n", changes[0], changes[1]);
    return 0;
}
