#include "platform/CCompositorWatch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>

namespace
{
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The screen number DISPLAY names, as the X connection took it.
int ScreenNumber()
{
    const QByteArray display = qgetenv("DISPLAY");
    char* host = nullptr;
    int number = 0;
    int screen = 0;
    if (display.isEmpty() || xcb_parse_display(display.constData(), &host, &number, &screen) == 0)
        return 0;
    std::free(host);
    return screen;
}

xcb_window_t RootOf(xcb_connection_t* connection, int number)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
        if (i == number)
            return it.data->root;
    }
    return XCB_WINDOW_NONE;
}
} // namespace

CCompositorWatch::CCompositorWatch(QObject* parent) : QObject(parent)
{
    auto* app = qGuiApp;
    auto* x11 =
        app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 != nullptr && x11->connection() != nullptr)
        Watch(x11->connection());
}

void CCompositorWatch::Watch(xcb_connection_t* connection)
{
    const int screen = ScreenNumber();
    const xcb_window_t root = RootOf(connection, screen);
    if (root == XCB_WINDOW_NONE)
        return;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const bool watchable = xfixes != nullptr && xfixes->present != 0;
    // Requests go out before their answers are awaited: two round trips at start-up.
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
    // The server takes XFixes requests only from a client that told its version (Qt did on this
    // connection; telling it again is harmless).
    if (watchable)
        xcb_discard_reply(
            connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, 0).sequence);
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr));
    if (!atom)
        return;
    m_nSelection = atom->atom;
    if (watchable) {
        // Watched before the owner is asked, so that no change falls between the two.
        xcb_xfixes_select_selection_input(
            connection, root, m_nSelection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        m_nNotifyEvent =
            static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        m_connection = connection;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, m_nSelection), nullptr));
    m_bCompositing = owner && owner->owner != XCB_WINDOW_NONE;
}

bool CCompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (m_connection == nullptr || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit tells an event another client sent.
    if ((event->response_type & 0x7f) != m_nNotifyEvent)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != m_nSelection)
        return false;
    const bool compositing = notify->owner != XCB_WINDOW_NONE;
    if (compositing != m_bCompositing) {
        m_bCompositing = compositing;
        emit CompositingChanged(compositing);
    }
    // Qt watches the same selection for its own ends.
    return false;
}
