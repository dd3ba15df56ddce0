/*
 * Decides what plays after a song ends and translates between the mode bar's positions and the
 * play modes. One table, indexed by mode number, feeds the name, the thumb position and the bands.
 * Nothing is kept between calls: list, current song and seed all come in as arguments, so equal
 * arguments give equal answers.
 */
#include "playlist/CPlayOrder.h"

#include "base/PlayMode.h"

#include <QRandomGenerator>

#include <algorithm>

namespace
{
struct Band
{
    const char* name;
    int barPosition; // where the thumb is put
    int from;        // the least position read as this mode
};
// Indexed by mode, so the rows must follow the mode numbers, and from must rise for ModeAt's walk
// to stop at the right row.
const Band kBands[] = {
    {"手动模式", 0, 0},
    {"顺序模式", 25, 25},
    {"循环模式", 50, 50},
    {"随机模式", 100, 75},
};
} // namespace

QString CPlayOrder::NextSong(int mode, const CPathList& paths, const QString& current, quint32 seed)
{
    const qsizetype n = paths.size();
    switch (mode) {
    case PlayMode::Sequential: {
        if (n == 0)
            return QString();
        // A song not in the list gives -1 + 1 = 0, the first entry; the last of three gives 3,
        // which wraps to 0.
        qsizetype next = paths.lastIndexOf(current) + 1;
        if (next == n)
            next = 0;
        return paths.at(next);
    }
    case PlayMode::Loop: {
        if (n == 0)
            return QString();
        const qsizetype last = paths.lastIndexOf(current);
        // A song taken off the list while it played is simply played again.
        return last >= 0 ? paths.at(last) : current;
    }
    case PlayMode::Random: {
        if (n - 1 < 1)
            return current;
        QRandomGenerator generator(seed);
        return paths.at(generator.bounded(static_cast<quint32>(n)));
    }
    default:
        return QString();
    }
}

QString CPlayOrder::Name(int mode)
{
    return PlayMode::IsValid(mode) ? QString::fromUtf8(kBands[mode].name) : QString();
}

int CPlayOrder::BarPosition(int mode)
{
    return PlayMode::IsValid(mode) ? kBands[mode].barPosition : 0;
}

int CPlayOrder::ModeAt(int position)
{
    int mode = PlayMode::kFirst;
    // Position 60 passes 25 and 50 but not 75, so it stops at row 2.
    while (mode < PlayMode::kLast && position >= kBands[mode + 1].from)
        ++mode;
    return mode;
}

int CPlayOrder::StepTowards(int mode, int position)
{
    const int shown = BarPosition(mode);
    if (position == shown)
        return mode;
    return std::clamp(mode + (position > shown ? 1 : -1), int{PlayMode::kFirst},
                      int{PlayMode::kLast});
}
