// The waiting checks wait for the event loop and fail the test on a timeout.
#include "support/TryWait.h"

#include <QTimer>

#include <gtest/gtest-spi.h>

namespace
{
// Global because EXPECT_FATAL_FAILURE runs its statement in a static function, which cannot use
// the local variables of the test.
int g_value = 0;

// A failed ASSERT_* returns without a value, so the check needs a function returning void.
void WaitForAValueThatNeverComes()
{
    TRY_EQ_WITHIN(g_value, 2, 50);
}

void WaitForAConditionThatNeverHolds()
{
    TRY_TRUE_WITHIN(g_value == 2, 50);
}

void WaitForAText(const QString& text)
{
    TRY_EQ_WITHIN(text, QStringLiteral("乙"), 50);
}
} // namespace

TEST(TryWait, PassesOnceAPostedEventMakesTheConditionTrue)
{
    int value = 1;
    // Even a zero timer fires from the event loop, so value is still 1 when the wait begins.
    QTimer::singleShot(0, [&] { value = 2; });
    TRY_EQ(value, 2);
    QTimer::singleShot(20, [&] { value = 3; });
    TRY_TRUE(value == 3);
}

TEST(TryWait, ATimeoutFailsTheTestAndShowsTheValues)
{
    g_value = 1;
    EXPECT_FATAL_FAILURE(WaitForAValueThatNeverComes(), "still after 50 ms");
    EXPECT_FATAL_FAILURE(WaitForAValueThatNeverComes(), "g_value\n    Which is: 1");
    EXPECT_FATAL_FAILURE(WaitForAConditionThatNeverHolds(), "g_value == 2");
    EXPECT_FATAL_FAILURE(WaitForAText(QStringLiteral("甲")), "Which is: \"甲\"");
}
