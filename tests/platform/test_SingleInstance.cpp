// One player per session: who owns the name, and files handed from a later start to the first.
#include "base/FileName.h"
#include "platform/CSingleInstance.h"
#include "platform/PrivateBus.h"
#include "platform/ScriptedOpenCheck.h"
#include "support/TryWait.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace
{
// Each instance gets a connection of its own to the private bus, so two of them in one process
// look like two players to it. They share one check, which a test can script while they run, and
// received keeps one entry for each hand-over, in order of arrival.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start"; }

    PrivateBus bus;
    std::shared_ptr<ScriptedOpenCheck> check = std::make_shared<ScriptedOpenCheck>();
    QList<QStringList> received;
};
} // namespace

TEST_F(SingleInstanceTest, FirstStartOwnsTheNameAndALaterOneHandsOver)
{
    CSingleInstance first(bus.Connect(), check);
    ASSERT_EQ(first.Claim(), CSingleInstance::Role::First);
    first.SetReceiver([this](const QStringList& paths) { received.append(paths); });

    CSingleInstance second(bus.Connect(), check);
    ASSERT_EQ(second.Claim(), CSingleInstance::Role::Second);
    // A D-Bus string must be UTF-8; a GBK name (青花瓷) and a stray byte must still arrive whole.
    const QStringList files{QStringLiteral("/music/一.mp3"), QStringLiteral("/music/folder"),
                            FileName::Decode("/music/\xC7\xE0\xBB\xA8\xB4\xC9 \xFF%.mp3")};
    // The last name also holds a bare percent sign, which must not be taken for the start of an
    // escape when the name travels as a URI.
    EXPECT_TRUE(second.HandOver(files));
    // Each start's paths arrive together, after that start had its answer.
    TRY_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0), files);

    EXPECT_TRUE(second.HandOver({}));
    TRY_EQ(received.size(), 2);
    EXPECT_TRUE(received.at(1).isEmpty()) << "a bare start still reaches the first";
}

TEST_F(SingleInstanceTest, PathsThatComeBeforeTheWindowIsReadyWait)
{
    CSingleInstance first(bus.Connect(), check);
    ASSERT_EQ(first.Claim(), CSingleInstance::Role::First);
    CSingleInstance second(bus.Connect(), check);
    ASSERT_EQ(second.Claim(), CSingleInstance::Role::Second);
    EXPECT_TRUE(second.HandOver({QStringLiteral("/a.mp3")}));
    EXPECT_TRUE(second.HandOver({QStringLiteral("/b.mp3")}));
    // Turns the event loop while no receiver is set, so that paths dropped or delivered too early
    // would show below.
    QTest::qWait(30);

    first.SetReceiver([this](const QStringList& paths) { received.append(paths); });
    TRY_EQ(received.size(), 2);
    // Two starts give two deliveries, in the order they were handed over, and are not merged into
    // one list.
    EXPECT_EQ(received.at(0), QStringList{QStringLiteral("/a.mp3")});
    EXPECT_EQ(received.at(1), QStringList{QStringLiteral("/b.mp3")});
}

TEST_F(SingleInstanceTest, RefusedPathsAreLeftOutAndTheLaterStartIsTold)
{
    CSingleInstance first(bus.Connect(), check);
    ASSERT_EQ(first.Claim(), CSingleInstance::Role::First);
    first.SetReceiver([this](const QStringList& paths) { received.append(paths); });
    check->Refuse(QStringLiteral("/dev/zero"));

    CSingleInstance second(bus.Connect(), check);
    ASSERT_EQ(second.Claim(), CSingleInstance::Role::Second);
    // False says that some path was refused, not that nothing arrived: /a.mp3 is still delivered
    // without /dev/zero.
    EXPECT_FALSE(second.HandOver({QStringLiteral("/a.mp3"), QStringLiteral("/dev/zero")}));
    TRY_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0), QStringList{QStringLiteral("/a.mp3")});
}

TEST_F(SingleInstanceTest, AStuckLookNeitherHoldsTheFirstNorOutlivesIt)
{
    // Held by pointer so that the test can end the first player while a look is still stuck.
    auto first = std::make_unique<CSingleInstance>(bus.Connect(), check);
    ASSERT_EQ(first->Claim(), CSingleInstance::Role::First);
    first->SetReceiver([this](const QStringList& paths) { received.append(paths); });
    check->Stick(QStringLiteral("/mnt/dead/a.mp3"));

    const QDBusConnection later = bus.Connect();
    // Sent as a bare message because send does not wait for a reply. HandOver reports the outcome,
    // so it would have to wait for the stuck look.
    QDBusMessage call =
        QDBusMessage::createMethodCall(CSingleInstance::kServiceName, CSingleInstance::kObjectPath,
                                       CSingleInstance::kInterface, QStringLiteral("Open"));
    call << QStringList{QStringLiteral("file:///mnt/dead/a.mp3")};
    ASSERT_TRUE(later.send(call));
    // The look blocks its thread on a condition variable, so seeing it counted from here means it
    // runs on a thread other than this one.
    TRY_EQ(check->Waiting(), 1);
    // Another start's files are still taken meanwhile.
    CSingleInstance second(bus.Connect(), check);
    ASSERT_EQ(second.Claim(), CSingleInstance::Role::Second);
    EXPECT_TRUE(second.HandOver({QStringLiteral("/b.mp3")}));
    TRY_EQ(received, QList<QStringList>{QStringList{QStringLiteral("/b.mp3")}});

    // The order matters. The look is still held when the first is destroyed, and the release comes
    // later on this same thread, so a destructor that waited for the look would hang here.
    first.reset();
    check->Release();
    TRY_EQ(check->Waiting(), 0);
    // The look has ended by now; these 30 ms give a late delivery the chance to show itself before
    // the count is checked.
    QTest::qWait(30);
    EXPECT_EQ(received.size(), 1) << "the stuck start's file came after the player had gone";
}

TEST_F(SingleInstanceTest, TheNameIsFreeAgainOnceTheFirstHasGone)
{
    {
        // The block ends this instance before the next one claims, so the name must be given up on
        // destruction.
        CSingleInstance first(bus.Connect(), check);
        ASSERT_EQ(first.Claim(), CSingleInstance::Role::First);
    }
    CSingleInstance next(bus.Connect(), check);
    EXPECT_EQ(next.Claim(), CSingleInstance::Role::First);
}

TEST_F(SingleInstanceTest, HandOverFailsWhenNobodyTakesIt)
{
    // The owner vanished between the claim and the hand-over.
    const QDBusConnection connection = bus.Connect();
    CSingleInstance lone(connection, check);
    // Nobody has claimed the name on this bus, which to the caller is the same as an owner that
    // has gone.
    EXPECT_FALSE(lone.HandOver({QStringLiteral("/a.mp3")}));
}

TEST_F(SingleInstanceTest, ANameHeldByAnotherProgramWithoutTheInterfaceIsNoPlayer)
{
    QDBusConnection squatter = bus.Connect();
    ASSERT_TRUE(squatter.registerService(CSingleInstance::kServiceName));
    CSingleInstance start(bus.Connect(), check);
    // The bus knows only that the name is taken, so Claim answers Second. That no player stands
    // behind it comes out at the hand-over, where no object answers the call.
    ASSERT_EQ(start.Claim(), CSingleInstance::Role::Second);
    EXPECT_FALSE(start.HandOver({QStringLiteral("/a.mp3")}));
}

TEST(SingleInstanceNoBus, RunsAlone)
{
    // Names a connection that was not opened, so there is no bus to ask and the player must still
    // be able to start.
    CSingleInstance start(QDBusConnection(QStringLiteral("not-connected")),
                          std::make_shared<ScriptedOpenCheck>());
    EXPECT_EQ(start.Claim(), CSingleInstance::Role::Alone);
}
