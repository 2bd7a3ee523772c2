/* A minimal XEmbed system tray for the test X server: it owns
 * _NET_SYSTEM_TRAY_S0 and docks every icon that asks, so that
 * QSystemTrayIcon::isSystemTrayAvailable() is true under bare Xvfb. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>

/* An icon may be gone before it is docked (its program ended right after it
 * asked): the request fails, and the tray goes on. Xlib's default handler
 * would end the tray, and with it every later test's tray. */
static int ignoreError(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0;
}

int main(void)
{
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "faketray: no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    Window root = DefaultRootWindow(d);
    Window tray = XCreateSimpleWindow(d, root, 0, 0, 200, 24, 0, 0, 0x404040);
    Atom sel = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    long horz = 0;
    XChangeProperty(d, tray, XInternAtom(d, "_NET_SYSTEM_TRAY_ORIENTATION", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char *)&horz, 1);
    XSetSelectionOwner(d, sel, tray, CurrentTime);
    XEvent ev = {0};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = root;
    ev.xclient.message_type = XInternAtom(d, "MANAGER", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = CurrentTime;
    ev.xclient.data.l[1] = sel;
    ev.xclient.data.l[2] = tray;
    XSendEvent(d, root, False, StructureNotifyMask, &ev);
    int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    XMoveWindow(d, tray, sw - 200, sh - 24);
    XMapWindow(d, tray);
    XFlush(d);
    puts("faketray ready");
    fflush(stdout);
    for (int x = 0;;) {
        XNextEvent(d, &ev);
        if (ev.type == ClientMessage && ev.xclient.message_type == opcode && ev.xclient.data.l[1] == 0) {
            Window icon = (Window)ev.xclient.data.l[2];
            XReparentWindow(d, icon, tray, x, 0);
            XResizeWindow(d, icon, 24, 24);
            XMapRaised(d, icon);
            x += 24;
        }
    }
    return 0;
}
