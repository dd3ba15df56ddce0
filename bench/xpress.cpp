// Gives the X server one user input through XTest and stamps the moment it was given, on the
// clock of bash's $EPOCHREALTIME, so the time to the first sound can be taken from there.
//
//   xpress key KEYSYM         press and release a key (in the focused window)
//   xpress double-click X Y   double-click button 1 at root position X,Y
//
// Prints "pressed_at=<seconds since the epoch>" for the press that starts the action: the key
// press, or the second press of the double-click (where Qt reports the double-click). The
// stamp is taken just before that press is sent; xdotool cannot give it, as it sleeps after
// its events before it returns.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace
{
double Now()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

int Usage()
{
    std::fprintf(stderr, "usage: xpress key KEYSYM | xpress double-click X Y\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xpress: cannot open the display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "xpress: the X server has no XTEST\n");
        return 1;
    }

    double pressedAt = 0;
    if (std::strcmp(argv[1], "key") == 0) {
        const KeySym sym = XStringToKeysym(argv[2]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "xpress: no key for %s\n", argv[2]);
            return 1;
        }
        pressedAt = Now();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XSync(display, False);
        usleep(20000);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    } else if (std::strcmp(argv[1], "double-click") == 0 && argc == 4) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XSync(display, False);
        usleep(50000);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        usleep(60000); // well inside any double-click interval
        pressedAt = Now();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
        usleep(20000);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else {
        return Usage();
    }
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("pressed_at=%.6f\n", pressedAt);
    return 0;
}
