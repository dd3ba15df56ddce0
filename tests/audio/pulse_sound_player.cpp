// ReplayGain and the equalizer through the PulseAudio output, heard at once as a volume change
// is. pulse_sound.sh records the sink: a 1 kHz tone plays at full level, then with the gain of a
// song tagged -6.02 dB from the position A, then without it but with the equalizer's 1 kHz band
// at -12 dB from B. Prints "changes A B".

#include "PulseTestPlayer.h"
#include "audio/CMci.h"
#include "audio/CReplayGain.h"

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
    ReplayGainTags tagged;
    tagged.trackGainDb = -6.02;
    EqualizerSettings cut;
    cut.enabled = true;
    cut.gainsDb[5] = -12.0f;
    quint32 changes[2] = {};
    for (int i = 0; i < 2; ++i) {
        changes[i] = position();
        if (i == 0) {
            mci.SetReplayGain(CReplayGain::Factor(tagged, ReplayGainMode::Track, 0.0));
        } else {
            mci.SetReplayGain(1.0);
            mci.SetEqualizer(cut);
        }
        // Long enough that a change heard only after the server's buffer is not heard at all.
        if (WithinMs(5000, [&] { return position() >= changes[i] + 1000; }) < 0) {
            std::fprintf(stderr, "the song stopped\n");
            return 1;
        }
    }
    mci.Stop();
    std::printf("changes %u %u\n", changes[0], changes[1]);
    return 0;
}
