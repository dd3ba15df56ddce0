// Starts a program and reports when its first top-level window is mapped on the X server.
//
//   xwatch [-t SECONDS] -- PROGRAM [ARGS...]
//
// Prints "map_ms=<ms from exec to map> pid=<pid> window=<id>" at once, then stays the program's
// parent until it ends (the caller measures and stops it by that pid) and exits with its status.
// The watch is set up on the root window before the fork, so no map can slip by; the X connection
// is waited on with poll(), not sampled. Without a window manager every top-level window is a child
// of the root; pop-ups that bypass the window manager (override-redirect: tooltips, menus,
// splash-free hints) are not counted.
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int Usage()
{
    std::fprintf(stderr, "usage: xwatch [-t SECONDS] -- PROGRAM [ARGS...]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    double timeoutMs = 30000;
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (std::strcmp(argv[i], "-t") == 0 && i + 1 < argc)
            timeoutMs = std::atof(argv[++i]) * 1000;
        else
            return Usage();
    }
    if (i >= argc)
        return Usage();

    xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "xwatch: cannot open the display\n");
        return 1;
    }
    const int fd = xcb_get_file_descriptor(conn);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(conn, screen->root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(conn, cookie)) {
        std::fprintf(stderr, "xwatch: cannot watch the root window\n");
        std::free(error);
        return 1;
    }

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("xwatch: fork");
        return 1;
    }
    if (pid == 0) {
        execvp(argv[i], argv + i);
        std::perror("xwatch: exec");
        _exit(127);
    }

    while (NowMs() - start < timeoutMs) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(conn)) {
            const double at = NowMs();
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->event == screen->root && !map->override_redirect) {
                    std::printf("map_ms=%.2f pid=%d window=0x%x\n", at - start, int(pid),
                                unsigned(map->window));
                    std::fflush(stdout);
                    std::free(event);
                    xcb_disconnect(conn);
                    int status = 0;
                    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                    }
                    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(conn)) {
            std::fprintf(stderr, "xwatch: lost the display\n");
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "xwatch: the program ended before it showed a window\n");
            xcb_disconnect(conn);
            return 1;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    std::fprintf(stderr, "xwatch: no window within the time limit\n");
    kill(pid, SIGTERM);
    xcb_disconnect(conn);
    return 1;
}
