#include "platform/focus.h"
#include "platform/x11/xcbatoms.h"

#include <QGuiApplication>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace focus {

namespace {

xcb_connection_t *connection()
{
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
}

using xcbatoms::atom;

// The window and its ancestors up to (not including) the root.
QVector<xcb_window_t> lineage(xcb_connection_t *c, xcb_window_t w)
{
    QVector<xcb_window_t> out;
    while (w != XCB_WINDOW_NONE && out.size() < 64) {
        xcb_query_tree_reply_t *t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!t)
            break;
        const xcb_window_t parent = t->parent;
        const bool atRoot = w == t->root;
        std::free(t);
        if (atRoot)
            break;
        out.append(w);
        w = parent;
    }
    return out;
}

// The client window of a focused window: the one of its lineage that the
// window manager manages (it carries WM_STATE); else the outermost one.
xcb_window_t clientOf(xcb_connection_t *c, xcb_window_t w)
{
    const QVector<xcb_window_t> line = lineage(c, w);
    if (line.isEmpty())
        return XCB_WINDOW_NONE;
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    for (xcb_window_t x : line) {
        xcb_get_property_reply_t *p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, x, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
        const bool managed = p && p->type != XCB_ATOM_NONE;
        std::free(p);
        if (managed)
            return x;
    }
    return w;
}

} // namespace

quintptr focusedWindow()
{
    xcb_connection_t *c = connection();
    if (!c)
        return 0;
    xcb_get_input_focus_reply_t *r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    quintptr w = r ? r->focus : 0;
    std::free(r);
    // None and PointerRoot are no window of anybody's.
    if (w == XCB_INPUT_FOCUS_POINTER_ROOT || w == QX11Info::appRootWindow())
        w = 0;
    return w;
}

bool isOwnWindow(quintptr window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    const QVector<xcb_window_t> line = lineage(c, xcb_window_t(window));
    for (QWindow *w : QGuiApplication::allWindows()) {
        if (!w->handle())
            continue;
        if (line.contains(xcb_window_t(w->winId())))
            return true;
    }
    return false;
}

bool giveFocusTo(quintptr window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    xcb_get_window_attributes_reply_t *a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr);
    if (!a)
        return false;   // gone
    const bool viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (!viewable)
        return false;

    // The window manager learns of it as a request from a pager (source 2),
    // which every manager honours, so its own idea of the active window and
    // its stacking follow.
    const xcb_window_t client = clientOf(c, xcb_window_t(window));
    const xcb_window_t root = xcb_window_t(QX11Info::appRootWindow());
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = client;
    ev.type = atom(c, "_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 2;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    ev.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&ev));
    // And on the server at once: what is typed next goes there even before
    // the window manager has acted.
    xcb_void_cookie_t ck = xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window),
                                                       XCB_CURRENT_TIME);
    xcb_generic_error_t *err = xcb_request_check(c, ck);
    const bool ok = !err;
    std::free(err);
    return ok;
}

namespace {

// Does a window of another program (a managed one, not the remembered one)
// hold the focus?
bool focusTakenElsewhere(quintptr remembered)
{
    xcb_connection_t *c = connection();
    const quintptr f = focusedWindow();
    if (!c || !f || f == remembered || isOwnWindow(f))
        return false;
    const xcb_window_t client = clientOf(c, xcb_window_t(f));
    if (client == xcb_window_t(remembered))
        return false;
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, client, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
    const bool managed = p && p->type != XCB_ATOM_NONE;
    std::free(p);
    if (managed)
        return true;
    // Without a window manager nothing carries WM_STATE: any other window
    // with the focus was chosen by the user. Under one, an unmanaged window
    // with the focus is the manager's own (a frame on its way out).
    xcb_get_property_reply_t *check = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(QX11Info::appRootWindow()), atom(c, "_NET_SUPPORTING_WM_CHECK"),
                            XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool haveManager = check && check->type != XCB_ATOM_NONE && xcb_get_property_value_length(check) > 0;
    std::free(check);
    return !haveManager;
}

} // namespace

void Return::shown()
{
    const quintptr f = focusedWindow();
    if (f && !isOwnWindow(f))
        window = f;
}

void Return::deactivated()
{
    const quintptr f = focusedWindow();
    if (f && !isOwnWindow(f))
        window = f;
}

void Return::hidden()
{
    const quintptr w = window;
    window = 0;
    if (w && !focusTakenElsewhere(w))
        giveFocusTo(w);
}

} // namespace focus
} // namespace platform
