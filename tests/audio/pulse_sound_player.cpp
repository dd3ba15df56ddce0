// ReplayGain and the equalizer through the PulseAudio output, heard at once as a volume change
// is. pulse_sound.sh records the sink: a 1 kHz tone plays at full level, then with the gain of a
// song tagged -6.02 dB from the position A, then without it but with the equalizer's 1 kHz band
// at -12 dB from B. Prints "changes A B".

#include "PulseTestPlayer.h"
#include "audio/CMci.h"
#include "audio/CReplayGain.h"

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
    ReplayGainTags tagged;
    tagged.trackGainDb = -6.02;
    EqualizerSettings cut;
    cut.enabled = true;
    cut.gainsDb[5] = -12.0f;
    const bool played = PlayChanges(
        mci, 1000,
        {[&] { mci.SetReplayGain(CReplayGain::Factor(tagged, ReplayGainMode::Track, 0.0)); },
         [&] {
             mci.SetReplayGain(1.0);
             mci.SetEqualizer(cut);
         }});
    return played ? 0 : 1;
}
