#pragma once

// What the sound-server test players share: the file named on their command line, opened on the
// Pulse output, and waiting on the song's clock.

#include "audio/CMci.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

// 0 when the file is open; otherwise the exit status to end with, the reason already printed.
inline int OpenFromCommandLine(CMci& mci, int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    CAudioError error;
    if (!mci.Open(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "open failed: %s\n",
                     qPrintable(CAudioError::Message(error.cause, error.path, error.detail)));
        return 1;
    }
    return 0;
}

// Polls `done` for up to `ms`; the time it took, or -1.
inline qint64 WithinMs(qint64 ms, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= ms) {
        if (done())
            return clock.elapsed();
        QThread::msleep(2);
    }
    return -1;
}

inline quint32 PositionMs(const CMci& mci)
{
    return mci.GetStatus(CMci::MCI_STATUS_POSITION);
}

// Plays the open file until its first second has played; false, the reason printed, when it did
// not. A null sink starting from idle may hold a new stream back for up to two seconds.
inline bool PlayFirstSecond(CMci& mci)
{
    mci.Play();
    if (WithinMs(5000, [&mci] { return PositionMs(mci) >= 1000; }) >= 0)
        return true;
    std::fprintf(stderr, "the song did not play\n");
    return false;
}

// Makes each change of `changes` in turn while the song plays on, each heard for `holdMs` of the
// song (long enough that a change heard only after the server's buffer is not heard at all),
// stops, and prints "changes A B ..." with the song's position at each; false, the reason
// printed, when the song stopped first.
inline bool PlayChanges(CMci& mci, quint32 holdMs,
                        const std::vector<std::function<void()>>& changes)
{
    std::vector<quint32> at;
    for (const std::function<void()>& change : changes) {
        at.push_back(PositionMs(mci));
        change();
        if (WithinMs(5000, [&] { return PositionMs(mci) >= at.back() + holdMs; }) < 0) {
            std::fprintf(stderr, "the song stopped\n");
            return false;
        }
    }
    mci.Stop();
    std::printf("changes");
    for (const quint32 position : at)
        std::printf(" %u", position);
    std::printf("\n");
    return true;
}

// Counts what the player is told of its sound server. Told on the output's thread, so only
// counted there; the caller reads the clock on its own.
struct AvailabilityCount
{
    explicit AvailabilityCount(CMci& mci)
    {
        QObject::connect(
            &mci, &CMci::outputAvailable, &mci,
            [this](bool available) { ++(available ? back : lost); }, Qt::DirectConnection);
    }
    std::atomic<int> lost{0};
    std::atomic<int> back{0};
};
