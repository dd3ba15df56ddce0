/*
 * Checks that TrayTip::Cut keeps the longest prefix that fits in 127 bytes of UTF-8, and that it
 * leaves a character out whole when just part of it would fit. A table pairs each input with its
 * expected result and one loop runs through it. The limit counts UTF-8 bytes while QString counts
 * UTF-16 units, so the inputs put characters of one to four bytes around the limit.
 */
#include "shell/TrayTip.h"

#include <gtest/gtest.h>

namespace
{
struct CutCase
{
    const char* name;
    QString text;
    QString expected;
};

QString Repeat(const QString& unit, int times)
{
    return unit.repeated(times);
}
} // namespace

TEST(TrayTipTest, CutsToTheFirst127BytesWithoutSplittingACharacter)
{
    // After 124 letters the clef would end at byte 128 and must go, both units together; after 123
    // it ends at exactly 127 and stays.
    const QString clef = QString::fromUcs4(U"\U0001D11E"); // four bytes, two UTF-16 units
    const CutCase cases[] = {
        {"short text stays", QStringLiteral("/music/a.mp3"), QStringLiteral("/music/a.mp3")},
        {"ascii exactly 127", Repeat(QStringLiteral("a"), 127), Repeat(QStringLiteral("a"), 127)},
        {"ascii 128 loses one", Repeat(QStringLiteral("a"), 128), Repeat(QStringLiteral("a"), 127)},
        // 42 CJK characters are 126 bytes; the 43rd would need bytes 127-129.
        {"three-byte characters", Repeat(QStringLiteral("澜"), 50),
         Repeat(QStringLiteral("澜"), 42)},
        {"one ascii then CJK", QStringLiteral("/") + Repeat(QStringLiteral("岫"), 50),
         QStringLiteral("/") + Repeat(QStringLiteral("岫"), 42)},
        // 125 bytes of ASCII leave 2: a three-byte character does not fit, a two-byte one does.
        {"no room for CJK", Repeat(QStringLiteral("a"), 125) + QStringLiteral("澜"),
         Repeat(QStringLiteral("a"), 125)},
        {"two-byte fits exactly", Repeat(QStringLiteral("a"), 125) + QStringLiteral("éé"),
         Repeat(QStringLiteral("a"), 125) + QStringLiteral("é")},
        {"surrogate pair kept whole", Repeat(QStringLiteral("a"), 124) + clef,
         Repeat(QStringLiteral("a"), 124)},
        {"surrogate pair fits", Repeat(QStringLiteral("a"), 123) + clef + QStringLiteral("b"),
         Repeat(QStringLiteral("a"), 123) + clef},
        {"empty", QString(), QString()},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut = TrayTip::Cut(c.text);
        EXPECT_EQ(cut, c.expected);
        // Guards the limit apart from the table, so an expected text that is itself too long still
        // fails.
        EXPECT_LE(cut.toUtf8().size(), TrayTip::kMaxBytes);
    }
}
