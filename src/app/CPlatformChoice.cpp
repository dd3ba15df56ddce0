/*
 * Picks Qt's platform settings from environment variables, and judges stay-on-top by the platform
 * the application really got.
 */
#include "app/CPlatformChoice.h"

#include <QGuiApplication>
#include <QProcessEnvironment>

QByteArray CPlatformChoice::Preferred(const QProcessEnvironment& env)
{
    if (!env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return {};
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         env.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
    if (!wayland || env.value(QStringLiteral("DISPLAY")).isEmpty())
        return {};
    // Through XWayland, and Wayland itself when the X server cannot be reached after all.
    return QByteArrayLiteral("xcb;wayland");
}

bool CPlatformChoice::FramesOverSocket(const QProcessEnvironment& env)
{
    // A variable set to an empty value still counts as chosen here, unlike QT_QPA_PLATFORM above.
    return !env.contains(QStringLiteral("QT_XCB_NO_MITSHM"));
}

bool CPlatformChoice::CanStayOnTop()
{
    // Before the application exists the name is empty, so this would return true.
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}
