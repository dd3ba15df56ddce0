#pragma once

// Waiting checks for GoogleTest. QTest's QTRY_* report a timeout only to QTest's own log
// outside QTest::qExec and then return, so GoogleTest counted them as passes. These spin the
// event loop the same way and on a timeout fail the test and return, as ASSERT_* do.
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#define TRY_EQ_WITHIN(actual, expected, ms)                                                        \
    do {                                                                                           \
        if (!QTest::qWaitFor([&] { return (actual) == (expected); }, (ms))) {                      \
            ASSERT_EQ(actual, expected) << "still after " << (ms) << " ms";                        \
        }                                                                                          \
    } while (false)

#define TRY_TRUE_WITHIN(condition, ms)                                                             \
    do {                                                                                           \
        if (!QTest::qWaitFor([&] { return bool(condition); }, (ms))) {                             \
            ASSERT_TRUE(condition) << "still after " << (ms) << " ms";                             \
        }                                                                                          \
    } while (false)

// QTRY_*'s default timeout.
#define TRY_EQ(actual, expected) TRY_EQ_WITHIN(actual, expected, 5000)
#define TRY_TRUE(condition) TRY_TRUE_WITHIN(condition, 5000)

// Failure messages show a QString as its text rather than as a list of characters.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
