// The end of a session, as the signals that bring it: the player hears it on its own thread
// and closes the orderly way; a second one ends it at once.
#include "platform/CTerminationSignals.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <csignal>

namespace
{
void Ignore(int) {}

sighandler_t Disposition(int signalNumber)
{
    struct sigaction current = {};
    sigaction(signalNumber, nullptr, &current);
    return current.sa_handler;
}

TEST(TerminationSignals, EachEndOfSessionSignalIsReportedOnceAndTheNextOneTakesItsDefault)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        CTerminationSignals watcher;
        QSignalSpy spy(&watcher, &CTerminationSignals::requested);
        ASSERT_EQ(raise(signalNumber), 0);
        ASSERT_TRUE(spy.wait(5000));
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), signalNumber);
        for (const int other : {SIGTERM, SIGINT, SIGHUP})
            EXPECT_EQ(Disposition(other), SIG_DFL) << strsignal(other);
    }
}

TEST(TerminationSignals, WhatWasThereBeforeComesBackWhenItGoes)
{
    struct sigaction own = {};
    own.sa_handler = Ignore;
    struct sigaction saved = {};
    ASSERT_EQ(sigaction(SIGHUP, &own, &saved), 0);
    {
        CTerminationSignals watcher;
        EXPECT_NE(Disposition(SIGHUP), Ignore);
    }
    EXPECT_EQ(Disposition(SIGHUP), Ignore);
    sigaction(SIGHUP, &saved, nullptr);
}

TEST(TerminationSignalsDeathTest, ASecondSignalEndsTheProgramAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CTerminationSignals watcher;
            raise(SIGTERM);
            raise(SIGTERM);
            std::exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}
} // namespace
