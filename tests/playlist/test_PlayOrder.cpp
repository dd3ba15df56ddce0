/*
 * Checks which song follows the current one and how positions on the mode bar map to modes, places
 * and names. The tests walk tables of inputs and expected results, or a range of seeds, and
 * SCOPED_TRACE puts a failing row's values into the message. The random seed is passed in as an
 * argument, so a draw can be repeated exactly.
 */
#include "base/PlayMode.h"
#include "playlist/CPlayOrder.h"

#include <gtest/gtest.h>

namespace
{
const QString a = QStringLiteral("/m/a.mp3");
const QString b = QStringLiteral("/m/b.mp3");
const QString c = QStringLiteral("/m/c.mp3");
const QString other = QStringLiteral("/m/other.mp3");

TEST(PlayOrder, NextSongFollowsTheMode)
{
    // Sequential wraps from the last entry to the first, and starts at the first when the current
    // song is not listed. Loop gives back even an unlisted song, but nothing for an empty list.
    // Random keeps the current song when the list has fewer than two entries, so those rows hold
    // for whatever seed is passed.
    const struct
    {
        int mode;
        QStringList list;
        QString current;
        QString expected;
    } cases[] = {
        {PlayMode::Manual, {a, b, c}, a, QString()},
        {PlayMode::Sequential, {a, b, c}, a, b},
        {PlayMode::Sequential, {a, b, c}, c, a},
        {PlayMode::Sequential, {}, a, QString()},
        {PlayMode::Sequential, {a}, a, a},
        {PlayMode::Sequential, {a, b, c}, other, a},
        {PlayMode::Sequential, {a, b, a, c}, a, c}, // after the last match
        {PlayMode::Loop, {a, b, c}, b, b},
        {PlayMode::Loop, {}, a, QString()},
        {PlayMode::Loop, {a, b}, other, other},
        {PlayMode::Random, {}, a, a},
        {PlayMode::Random, {b}, a, a},
        {-1, {a, b}, a, QString()},
        {7, {a, b}, a, QString()},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 current %2").arg(t.mode).arg(t.current).toStdString());
        EXPECT_EQ(CPlayOrder::NextSong(t.mode, t.list, t.current, 1), t.expected);
    }
}

TEST(PlayOrder, RandomDrawsEveryEntryAndRepeatsForOneSeed)
{
    const QStringList list{a, b, c};
    QStringList drawn;
    for (quint32 seed = 0; seed < 200; ++seed) {
        const QString song = CPlayOrder::NextSong(PlayMode::Random, list, a, seed);
        ASSERT_TRUE(list.contains(song)) << song.toStdString();
        EXPECT_EQ(CPlayOrder::NextSong(PlayMode::Random, list, a, seed), song);
        if (!drawn.contains(song))
            drawn.append(song);
    }
    // The song playing now may come again: the draw is over the whole list.
    EXPECT_EQ(drawn.size(), list.size());
}

TEST(PlayOrder, BarBandsAndPlaces)
{
    const struct
    {
        int position;
        int mode;
    } bands[] = {{0, 0}, {24, 0}, {25, 1}, {49, 1}, {50, 2}, {74, 2}, {75, 3}, {100, 3}};
    for (const auto& t : bands) {
        SCOPED_TRACE(t.position);
        EXPECT_EQ(CPlayOrder::ModeAt(t.position), t.mode);
    }
    // Mode 3 sits at 100 although its band begins at 75. Invalid modes also give place 0, so only
    // the empty name tells them from mode 0.
    const struct
    {
        int mode;
        int place;
        const char* name;
    } places[] = {{0, 0, "手动模式"},   {1, 25, "顺序模式"}, {2, 50, "循环模式"},
                  {3, 100, "随机模式"}, {4, 0, ""},          {-1, 0, ""}};
    for (const auto& t : places) {
        SCOPED_TRACE(t.mode);
        EXPECT_EQ(CPlayOrder::BarPosition(t.mode), t.place);
        EXPECT_EQ(CPlayOrder::Name(t.mode), QString::fromUtf8(t.name));
        // Every mode's own place reads back as that mode.
        if (PlayMode::IsValid(t.mode)) {
            EXPECT_EQ(CPlayOrder::ModeAt(t.place), t.mode);
        }
    }
}

TEST(PlayOrder, AStepMovesOneModeTowardsThePosition)
{
    // Direction follows the mode's own place, not its band: mode 3 sits at 100, so position 75
    // moves it down to 2 even though ModeAt(75) is 3.
    const struct
    {
        int mode;
        int position;
        int expected;
    } cases[] = {
        {0, 25, 1},  {0, 100, 1}, {1, 50, 2}, {1, 0, 0},   {2, 75, 3},  {3, 75, 2},
        {3, 100, 3}, {0, 0, 0},   {3, 0, 2},  {0, -25, 0}, {3, 125, 3}, {7, 25, 3},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(
            QStringLiteral("mode %1 position %2").arg(t.mode).arg(t.position).toStdString());
        EXPECT_EQ(CPlayOrder::StepTowards(t.mode, t.position), t.expected);
    }
}
} // namespace
