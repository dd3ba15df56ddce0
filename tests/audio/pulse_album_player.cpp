// Plays the three one-second tracks of an album image through the PulseAudio output, each
// following track told ahead as the player core tells it, so they play on in one decoder;
// pulse_album.sh records the sink's monitor and checks the joins. With --reopen each track is
// opened anew at the end of the one before instead, as any two files are: the measurement to
// compare with. Exits 0 when all three tracks played to the image's end.

#include "audio/CMci.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace
{
constexpr int kTracks = 3;

TrackSpanAt SpanOf(int track)
{
    return [track](int rate) {
        return TrackSpan{qint64(track) * rate, track + 1 < kTracks ? qint64(track + 1) * rate : -1};
    };
}

QString Name(int track)
{
    return QStringLiteral("track %1").arg(track + 1);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s IMAGE [--reopen]\n", argv[0]);
        return 2;
    }
    const QString image = QString::fromLocal8Bit(argv[1]);
    const bool reopen = argc > 2 && std::strcmp(argv[2], "--reopen") == 0;
    CMci mci(AudioOutputKind::Pulse);
    mci.SetVolume(1000);
    int playing = 0;
    CAudioError error;
    if (!mci.OpenTrack(Name(0), image, SpanOf(0), &error)) {
        std::fprintf(stderr, "open failed: %s\n",
                     qPrintable(CAudioError::Message(error.cause, error.path, error.detail)));
        return 1;
    }
    QObject::connect(&mci, &CMci::trackContinued, [&] {
        ++playing;
        if (playing + 1 < kTracks)
            mci.SetFollowingTrack(Name(playing + 1), SpanOf(playing + 1));
    });
    if (!reopen)
        mci.SetFollowingTrack(Name(1), SpanOf(1));
    mci.Play();

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QCoreApplication::processEvents();
        if (mci.IsAtEnd()) {
            if (playing + 1 == kTracks)
                break;
            if (!reopen)
                break;
            ++playing;
            if (!mci.OpenTrack(Name(playing), image, SpanOf(playing), &error))
                return 1;
            mci.Play();
        }
        QThread::msleep(1);
    }
    const bool ok = mci.IsAtEnd() && playing + 1 == kTracks && mci.GetPath() == Name(kTracks - 1);
    std::printf("%s: reached %s, at end %d\n", reopen ? "reopened" : "continued",
                qPrintable(mci.GetPath()), int(mci.IsAtEnd()));
    mci.Stop();
    return ok ? 0 : 1;
}
