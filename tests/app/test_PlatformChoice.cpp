/*
 * Checks the two start-up choices CPlatformChoice makes from environment variables. The
 * environment is passed in as an argument, so Env() builds one for each case and the variables of
 * the real session play no part.
 */
#include "app/CPlatformChoice.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace
{
QProcessEnvironment Env(std::initializer_list<std::pair<const char*, const char*>> vars)
{
    QProcessEnvironment env;
    for (const auto& [name, value] : vars)
        env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return env;
}
} // namespace

TEST(PlatformChoice, AsksForX11OnlyInAWaylandSessionWithXWayland)
{
    struct Case
    {
        QProcessEnvironment env;
        // Empty means that no platform is asked for.
        QByteArray expected;
    };
    // X11 needs both a sign of Wayland, from either variable, and a DISPLAY to reach. The last row
    // has both, but a QT_QPA_PLATFORM already set wins.
    const Case cases[] = {
        {Env({{"DISPLAY", ":0"}}), {}},
        {Env({{"WAYLAND_DISPLAY", "wayland-0"}}), {}},
        {Env({{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}), "xcb;wayland"},
        {Env({{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}), "xcb;wayland"},
        {Env({{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlatformChoice::Preferred(c.env), c.expected)
            << c.env.toStringList().join(' ').toStdString();
}

TEST(PlatformChoice, SendsFramesOverTheSocketUnlessTheUserChose)
{
    EXPECT_TRUE(CPlatformChoice::FramesOverSocket(Env({{"DISPLAY", ":0"}})));
    // Any value of the user's, even one that asks for shared memory, is theirs to keep.
    EXPECT_FALSE(CPlatformChoice::FramesOverSocket(Env({{"QT_XCB_NO_MITSHM", "0"}})));
    EXPECT_FALSE(CPlatformChoice::FramesOverSocket(Env({{"QT_XCB_NO_MITSHM", "1"}})));
}
