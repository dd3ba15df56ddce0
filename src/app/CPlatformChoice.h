#pragma once

#include <QByteArray>

class QProcessEnvironment;

// Which Qt platform the player asks for before the application starts. In a Wayland session
// with XWayland the X11 platform gives more: stay-on-top, a window that comes back where it
// was, and the XEmbed tray beside StatusNotifierItem panels; plain Wayland is the fallback.
class CPlatformChoice
{
public:
    // The value for QT_QPA_PLATFORM, or empty to leave Qt's own choice: outside Wayland, and
    // whenever the user named a platform.
    static QByteArray Preferred(const QProcessEnvironment& env);
    // Stay-on-top exists on this platform (Wayland's shells offer a client no such request).
    static bool CanStayOnTop();
};
