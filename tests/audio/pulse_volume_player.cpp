// Volume changes through the PulseAudio output are heard at once, not after what the output keeps
// queued at the server. pulse_volume.sh records the sink and compares: it prints the song's
// position at each change ("changes A B"), the sound lowered to a quarter at A and muted at B.

#include "PulseTestPlayer.h"
#include "audio/CMci.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMci mci(AudioOutputKind::Pulse);
    if (const int status = OpenFromCommandLine(mci, argc, argv); status != 0)
        return status;
    mci.SetVolume(1000);
    if (!PlayFirstSecond(mci))
        return 1;
    const bool played =
        PlayChanges(mci, 500, {[&mci] { mci.SetVolume(250); }, [&mci] { mci.SetVolume(0); }});
    return played ? 0 : 1;
}
