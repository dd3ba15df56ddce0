// Stands in for a compositing manager: it takes and gives up the selection _NET_WM_CM_S<screen>
// of the display in DISPLAY as told on its standard input, one word a line ("own", "release"),
// and answers each with a line once the X server has done it. It ends at the end of its input.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace
{
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};

struct Disconnect
{
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

xcb_window_t OwnerOf(xcb_connection_t* connection, xcb_atom_t selection)
{
    const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}
} // namespace

int main()
{
    int number = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &number));
    if (xcb_connection_has_error(connection.get()) != 0) {
        std::cerr << "cm_owner: no X display\n";
        return 1;
    }
    xcb_connection_t* c = connection.get();
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number; ++i)
        xcb_screen_next(&screen);

    const std::string name = "_NET_WM_CM_S" + std::to_string(number);
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom) {
        std::cerr << "cm_owner: cannot name " << name << "\n";
        return 1;
    }
    // A selection is owned through a window; this one is never mapped.
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    std::string word;
    while (std::getline(std::cin, word)) {
        const bool own = word == "own";
        if (!own && word != "release") {
            std::cerr << "cm_owner: own or release, not " << word << "\n";
            return 2;
        }
        const xcb_window_t owner = own ? window : xcb_window_t{XCB_WINDOW_NONE};
        xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
        if (OwnerOf(c, atom->atom) != owner) {
            std::cerr << "cm_owner: the server did not take the change\n";
            return 1;
        }
        std::cout << (own ? "owned" : "released") << std::endl;
    }
    return 0;
}
