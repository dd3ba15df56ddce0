// Plays the songs named on the command line through the player core on the Pulse output, as the
// window does (its tick included), in 顺序 or 循环 mode, and ends after the last song, or after
// the third round of the one song in 循环. pulse_gapless.sh records what the sink heard.
//
//   pulse_gapless_player sequential|loop SONG...

#include "base/PlayMode.h"
#include "player/CPlayer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s sequential|loop SONG...\n", argv[0]);
        return 2;
    }
    const bool loop = qstrcmp(argv[1], "loop") == 0;
    QStringList songs;
    for (int i = 2; i < argc; ++i)
        songs << QString::fromLocal8Bit(argv[i]);

    CPlayer player(AudioOutputKind::Pulse);
    player.SetPaths(CPathList(songs));
    player.SetVolume(1000);
    player.SetPlayMode(loop ? PlayMode::Loop : PlayMode::Sequential);
    int starts = 0;
    QObject::connect(&player, &CPlayer::songStarted, &player, [&] {
        ++starts;
        std::printf("song %d: %s\n", starts, qPrintable(player.CurrentPath()));
        // Nothing follows the last round.
        if (starts == (loop ? 3 : songs.size()))
            player.SetPlayMode(PlayMode::Manual);
    });
    QObject::connect(&player, &CPlayer::openFailed, &app, [&] { app.exit(1); });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &player, [&] {
        player.PlayOnIfEnded();
        if (!player.Device().IsOpen())
            app.quit();
    });
    tick.start(100);
    player.OpenAndPlay(songs.first());
    return app.exec();
}
