/*
 * Checks a table of millisecond counts against the text TimeText gives for them.
 */
#include "audio/TimeText.h"

#include <gtest/gtest.h>

namespace
{
struct TimeTextCase
{
    quint32 ms;
    const char* text;
};

class TimeTextTest : public ::testing::TestWithParam<TimeTextCase>
{
};

TEST_P(TimeTextTest, FormatsWholeSecondsOfMilliseconds)
{
    EXPECT_EQ(TimeText(GetParam().ms), QString::fromLatin1(GetParam().text));
}

// Parts of a second are dropped, not rounded: 59999 gives 00:59. Hours appear from 3600000 on, and
// 3725000 is 1 h, 2 min and 5 s.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeTextTest,
    ::testing::Values(TimeTextCase{0, "00:00"}, TimeTextCase{999, "00:00"},
                      TimeTextCase{59999, "00:59"}, TimeTextCase{61000, "01:01"},
                      TimeTextCase{3599900, "59:59"}, TimeTextCase{3600000, "01:00:00"},
                      TimeTextCase{3725000, "01:02:05"}, TimeTextCase{36000000, "10:00:00"}));
} // namespace
