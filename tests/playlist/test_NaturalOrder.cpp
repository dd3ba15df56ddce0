/*
 * Checks the order in which names are listed: numbers by value, letters without regard to case,
 * Chinese by pinyin, and a fixed order for names that collate equal. Most cases go through Sorted,
 * which shuffles the names before CNaturalOrder sorts them; the others ask Less directly, since
 * Sort and Less have to agree.
 */
#include "playlist/CNaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{

// The shuffle keeps a test from passing just because its names were written in the right order;
// the fixed seed makes the run repeatable.
QStringList Sorted(QStringList names)
{
    std::vector<QString> items(names.begin(), names.end());
    std::mt19937 random(7);
    std::shuffle(items.begin(), items.end(), random);
    CNaturalOrder order;
    // The key function names its return type so that it gives a reference; a plain lambda would
    // copy each string.
    order.Sort(items, [](const QString& s) -> const QString& { return s; });
    return QStringList(items.begin(), items.end());
}

TEST(NaturalOrder, NumbersByValue)
{
    EXPECT_EQ(
        Sorted({QStringLiteral("10.mp3"), QStringLiteral("2.mp3"), QStringLiteral("1.mp3"),
                QStringLiteral("100.mp3"), QStringLiteral("9.mp3")}),
        (QStringList{QStringLiteral("1.mp3"), QStringLiteral("2.mp3"), QStringLiteral("9.mp3"),
                     QStringLiteral("10.mp3"), QStringLiteral("100.mp3")}));
    EXPECT_EQ(Sorted({QStringLiteral("track 10.mp3"), QStringLiteral("track 2.mp3")}),
              (QStringList{QStringLiteral("track 2.mp3"), QStringLiteral("track 10.mp3")}));
}

TEST(NaturalOrder, LettersWithoutRegardToCase)
{
    EXPECT_EQ(
        Sorted({QStringLiteral("b.mp3"), QStringLiteral("C.mp3"), QStringLiteral("A.mp3")}),
        (QStringList{QStringLiteral("A.mp3"), QStringLiteral("b.mp3"), QStringLiteral("C.mp3")}));
}

TEST(NaturalOrder, NamesThatCollateEqualStillHaveOneFixedOrder)
{
    const QStringList a = Sorted({QStringLiteral("a.mp3"), QStringLiteral("A.mp3")});
    CNaturalOrder order;
    ASSERT_EQ(a.size(), 2);
    EXPECT_TRUE(order.Less(a.at(0), a.at(1)));
    // A sort needs a strict order: one direction only for a pair, and never a name before itself.
    EXPECT_FALSE(order.Less(a.at(1), a.at(0)));
    EXPECT_FALSE(order.Less(a.at(0), a.at(0)));
}

TEST(NaturalOrder, ChineseByPinyin)
{
    // 安 (an), 北 (bei), 上 (shang), 中 (zhong)
    EXPECT_EQ(Sorted({QStringLiteral("中.mp3"), QStringLiteral("上.mp3"), QStringLiteral("安.mp3"),
                      QStringLiteral("北.mp3")}),
              (QStringList{QStringLiteral("安.mp3"), QStringLiteral("北.mp3"),
                           QStringLiteral("上.mp3"), QStringLiteral("中.mp3")}));
}

TEST(NaturalOrder, SortAgreesWithLess)
{
    // All nine names differ, if only in case, so each neighbour must be strictly less than the
    // next; a repeated name would fail here.
    const QStringList names{
        QStringLiteral("b10"),   QStringLiteral("B9"),    QStringLiteral("a"),
        QStringLiteral("A"),     QStringLiteral("歌2"),   QStringLiteral("歌10"),
        QStringLiteral("x.mp3"), QStringLiteral("X.MP3"), QStringLiteral("")};
    const QStringList sorted = Sorted(names);
    CNaturalOrder order;
    for (qsizetype i = 1; i < sorted.size(); ++i)
        EXPECT_TRUE(order.Less(sorted.at(i - 1), sorted.at(i)))
            << sorted.at(i - 1).toStdString() << " / " << sorted.at(i).toStdString();
}

} // namespace
