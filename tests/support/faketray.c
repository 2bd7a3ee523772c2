/* A minimal XEmbed system tray for the test X server: it owns
 * _NET_SYSTEM_TRAY_S0 and docks every icon that asks, so that
 * QSystemTrayIcon::isSystemTrayAvailable() is true under bare Xvfb.
 *
 * With FAKETRAY_DOCK=bottom:N or right:N in the environment it is a task
 * bar as well: a dock window N px thick along that edge of the screen that
 * reserves its strip (the window manager takes it off the work area), with
 * the icons at its far end (the right end of a bottom bar, the bottom end of
 * a right one). */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { ICON = 24 };

static void makeDock(Display *d, Window tray, int bottom, int thick, int sw, int sh)
{
    Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, tray, type, XA_ATOM, 32, PropModeReplace, (unsigned char *)&dock, 1);
    /* left, right, top, bottom, then the start and end of each strip */
    long partial[12] = {0};
    long strut[4] = {0};
    if (bottom) {
        strut[3] = partial[3] = thick;
        partial[10] = 0;
        partial[11] = sw - 1;
    } else {
        strut[1] = partial[1] = thick;
        partial[6] = 0;
        partial[7] = sh - 1;
    }
    XChangeProperty(d, tray, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char *)partial, 12);
    XChangeProperty(d, tray, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    (unsigned char *)strut, 4);
    /* The place is the bar's own: the window manager must not choose one. */
    XSizeHints hints = {0};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = bottom ? 0 : sw - thick;
    hints.y = bottom ? sh - thick : 0;
    hints.width = hints.min_width = hints.max_width = bottom ? sw : thick;
    hints.height = hints.min_height = hints.max_height = bottom ? thick : sh;
    XSetWMNormalHints(d, tray, &hints);
    XMoveResizeWindow(d, tray, hints.x, hints.y, hints.width, hints.height);
}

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
    int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    const char *dockSpec = getenv("FAKETRAY_DOCK");
    int docked = 0, bottom = 0, thick = 0;
    if (dockSpec && *dockSpec) {
        const char *colon = strchr(dockSpec, ':');
        thick = colon ? atoi(colon + 1) : 0;
        bottom = strncmp(dockSpec, "bottom:", 7) == 0;
        docked = thick >= ICON && (bottom || strncmp(dockSpec, "right:", 6) == 0);
        if (!docked) {
            fprintf(stderr, "faketray: FAKETRAY_DOCK is bottom:N or right:N with N at least %d\n", ICON);
            return 1;
        }
    }
    Window root = DefaultRootWindow(d);
    Window tray = XCreateSimpleWindow(d, root, 0, 0, 200, ICON, 0, 0, 0x404040);
    Atom sel = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    long orientation = docked && !bottom; /* 0 horizontal, 1 vertical */
    XChangeProperty(d, tray, XInternAtom(d, "_NET_SYSTEM_TRAY_ORIENTATION", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char *)&orientation, 1);
    if (!docked)
        XMoveWindow(d, tray, sw - 200, sh - ICON);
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
    /* A window manager that is still starting may drop the requests (its
     * first events are discarded): ask again until the tray is up. */
    XWindowAttributes attr;
    for (int tries = 0; tries < 100; ++tries) {
        if (docked)
            makeDock(d, tray, bottom, thick, sw, sh);
        XMapWindow(d, tray);
        XSync(d, False);
        usleep(50 * 1000);
        if (XGetWindowAttributes(d, tray, &attr) && attr.map_state == IsViewable)
            break;
    }
    puts("faketray ready");
    fflush(stdout);
    for (int n = 0;;) {
        XNextEvent(d, &ev);
        if (ev.type == ClientMessage && ev.xclient.message_type == opcode && ev.xclient.data.l[1] == 0) {
            Window icon = (Window)ev.xclient.data.l[2];
            int x = n * ICON, y = 0;
            if (docked && bottom) {
                x = sw - (n + 1) * ICON - 4;
                y = (thick - ICON) / 2;
            } else if (docked) {
                x = (thick - ICON) / 2;
                y = sh - (n + 1) * ICON - 4;
            }
            XReparentWindow(d, icon, tray, x, y);
            XResizeWindow(d, icon, ICON, ICON);
            XMapRaised(d, icon);
            ++n;
            printf("faketray docked 0x%lx\n", (unsigned long)icon);
            fflush(stdout);
        }
    }
    return 0;
}
