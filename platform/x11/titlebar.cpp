// The title bar height of a normal window, asked of the window manager: a
// window that is never mapped asks for the frame extents it would get
// (_NET_REQUEST_FRAME_EXTENTS), and the manager answers by setting
// _NET_FRAME_EXTENTS (left, right, top, bottom) on it.
#include "platform/screen.h"
#include "platform/x11/xcbatoms.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QX11Info>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace screen {
namespace {

// A window manager that lists the request answers at once; this only bounds
// the wait for one that does not.
constexpr int kAnswerMs = 1000;

using xcbatoms::atom;

bool managerSupports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t wanted)
{
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (p && p->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(p));
        const int n = xcb_get_property_value_length(p) / 4;
        found = std::find(atoms, atoms + n, wanted) != atoms + n;
    }
    std::free(p);
    return found;
}

// The top extent, or -1 when the window has none (yet).
int topExtent(xcb_connection_t *c, xcb_window_t w, xcb_atom_t extents)
{
    xcb_get_property_reply_t *p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    int top = -1;
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 16)
        top = int(static_cast<const uint32_t *>(xcb_get_property_value(p))[2]);
    std::free(p);
    return top;
}

// Waits for a change of the property on w, at most until the deadline.
void waitForProperty(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property, const QElapsedTimer &since)
{
    const int fd = xcb_get_file_descriptor(c);
    while (since.elapsed() < kAnswerMs && !xcb_connection_has_error(c)) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const bool answered = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                  reinterpret_cast<xcb_property_notify_event_t *>(e)->window == w &&
                                  reinterpret_cast<xcb_property_notify_event_t *>(e)->atom == property;
            std::free(e);
            if (answered)
                return;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(kAnswerMs - since.elapsed()) + 1);
    }
}

// The manager's answer in device pixels; -1 for none. A connection of its
// own, so that the answer is not read by the application's event queue.
int askWindowManager()
{
    if (!QX11Info::isPlatformX11() || !QX11Info::display())
        return -1;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(DisplayString(QX11Info::display()), &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return -1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    int top = -1;
    if (managerSupports(c, root, request)) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        // An ordinary application window, the kind that gets a title bar.
        const xcb_atom_t normal = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &normal);
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = request;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&ev));
        xcb_flush(c);
        QElapsedTimer since;
        since.start();
        waitForProperty(c, w, extents, since);
        top = topExtent(c, w, extents);
        xcb_destroy_window(c, w);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return top;
}

} // namespace

int titleBarHeight()
{
    static const int height = [] {
        const int top = askWindowManager();
        if (top < 0) {
            qDebug() << "screen: no frame extents from the window manager; title bar of" << kDefaultTitleBar
                     << "px";
            return kDefaultTitleBar;
        }
        const QScreen *s = QGuiApplication::primaryScreen();
        const qreal ratio = s ? s->devicePixelRatio() : 1.0;
        qDebug() << "screen: title bar of" << top << "px";
        return int(std::lround(top / ratio));
    }();
    return height;
}

} // namespace screen
