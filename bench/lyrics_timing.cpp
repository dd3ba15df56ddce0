// How late a lyrics line becomes current, measured on the device's own clock (what is heard):
// plays a song with a line every 370 ms through the real engine and the lyrics tracker, and
// prints the lateness of every line change, and how often the clock was read.
//
//   lyrics_timing SONG SECONDS [null|pulse]
#include "audio/CMci.h"
#include "lyrics/CLrcParser.h"
#include "lyrics/CLyricsTracker.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

// Builds a synthetic lyrics text, parses it, then lets the event loop run while the tracker
// follows the player's position, until a timer quits it. The tracker and the lineChanged handler
// read the same position, so a recorded value is that position minus the line's own stamp. The
// figures are worked out after the loop ends. Exit code 2 means missing arguments, 1 a song that
// did not open or no line recorded.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SONG SECONDS [null|pulse]\n", argv[0]);
        return 2;
    }
    const QString song = QString::fromLocal8Bit(argv[1]);
    const int seconds = QByteArray(argv[2]).toInt();
    const bool pulse = argc > 3 && QByteArray(argv[3]) == "pulse";
    constexpr qint64 kSpacingMs = 370;

    QString text;
    // Stamps stop short of the last second so the final line has time to arrive before the quit:
    // 10 seconds gives 24 lines, the last at 8880 ms. A stamp of 61050 ms is written as
    // [01:01.050].
    for (qint64 ms = kSpacingMs; ms < (seconds - 1) * 1000LL; ms += kSpacingMs)
        text += QStringLiteral("[%1:%2.%3]line\n")
                    .arg(ms / 60000, 2, 10, QLatin1Char('0'))
                    .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                    .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    const CLyrics lyrics = *CLrcParser::Parse(text);

    CMci mci(pulse ? AudioOutputKind::Pulse : AudioOutputKind::Null);
    CAudioError error;
    if (!mci.Open(song, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1],
                     qPrintable(CAudioError::Message(error.cause, error.path, error.detail)));
        return 1;
    }
    // Counts the tracker's reads only; the handler's own read below is left out of reads_per_line.
    long reads = 0;
    CLyricsTracker tracker([&] {
        ++reads;
        return static_cast<qint64>(mci.GetStatus(CMci::MCI_STATUS_POSITION));
    });
    tracker.SetLyrics(lyrics);
    std::vector<qint64> late;
    QObject::connect(&tracker, &CLyricsTracker::lineChanged, [&](int line) {
        // A negative line has no entry in arrLines to measure against.
        if (line >= 0)
            late.push_back(qint64(mci.GetStatus(CMci::MCI_STATUS_POSITION)) -
                           lyrics.arrLines.at(line).timeMs);
    });
    mci.Play();
    tracker.Follow(true);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    QCoreApplication::exec();

    // The quantile index and reads_per_line below need at least one value.
    if (late.empty()) {
        std::fprintf(stderr, "no line became current\n");
        return 1;
    }
    std::vector<qint64> sorted = late;
    std::sort(sorted.begin(), sorted.end());
    // The index is cut down, not rounded: with 24 values, 0.95 * 23 = 21.85 picks sorted[21].
    auto at = [&](double q) { return sorted[static_cast<size_t>(q * double(sorted.size() - 1))]; };
    // A negative value is a line that came early, so it does not count as within.
    const long within =
        std::count_if(late.begin(), late.end(), [](qint64 v) { return v >= 0 && v <= 30; });
    std::printf("output=%s lines=%zu of=%lld late_ms_min=%lld median=%lld p95=%lld max=%lld "
                "within_30ms=%ld reads_per_line=%.2f\n",
                pulse ? "pulse" : "null", late.size(),
                static_cast<long long>(lyrics.arrLines.size()),
                static_cast<long long>(sorted.front()), static_cast<long long>(at(0.5)),
                static_cast<long long>(at(0.95)), static_cast<long long>(sorted.back()), within,
                double(reads) / double(late.size()));
    return 0;
}
