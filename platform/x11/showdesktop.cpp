// Show desktop: the window manager's show-desktop mode, asked for on the
// root window as EWMH describes.
#include "platform/linux/desktopshell.h"

#include <QDebug>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

void DesktopShell::showDesktop()
{
    // EWMH: ask the window manager to enter its show-desktop mode.
    if (!QX11Info::isPlatformX11()) {
        qDebug() << "shell: show desktop needs an X11 session";
        return;
    }
    xcb_connection_t *c = QX11Info::connection();
    static const char name[] = "_NET_SHOWING_DESKTOP";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = QX11Info::appRootWindow();
    ev.type = atom->atom;
    ev.data.data32[0] = 1;
    free(atom);
    xcb_send_event(c, 0, QX11Info::appRootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}

} // namespace platform
