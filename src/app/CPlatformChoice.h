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
    // Whether X11 frames should go to the server over the socket rather than through shared
    // memory. While a song plays the window sends ten small frames a second (the title, the
    // time, the bar), and with shared memory Qt must wait for the server's answer before it
    // draws over the last frame's pixels: a round trip and two thread wake-ups per frame. A
    // frame of a few kilobytes costs less sent outright. False when the user chose already.
    static bool FramesOverSocket(const QProcessEnvironment& env);
    // Stay-on-top exists on this platform (Wayland's shells offer a client no such request).
    static bool CanStayOnTop();
};
