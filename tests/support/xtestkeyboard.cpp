#include "tests/support/xtestkeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {
int g_lastError = 0;
int recordError(Display *, XErrorEvent *e)
{
    g_lastError = e->error_code;
    return 0;
}
} // namespace

XTestKeyboard::XTestKeyboard() : dpy(XOpenDisplay(nullptr)) {}

XTestKeyboard::~XTestKeyboard()
{
    if (dpy)
        XCloseDisplay(dpy);
}

int XTestKeyboard::keycodeOf(unsigned long keysym) const
{
    return dpy ? XKeysymToKeycode(dpy, keysym) : 0;
}

void XTestKeyboard::press(int keycode)
{
    XTestFakeKeyEvent(dpy, keycode, True, CurrentTime);
    XSync(dpy, False);
}

void XTestKeyboard::release(int keycode)
{
    XTestFakeKeyEvent(dpy, keycode, False, CurrentTime);
    XSync(dpy, False);
}

void XTestKeyboard::tap(int keycode)
{
    press(keycode);
    release(keycode);
}

bool XTestKeyboard::grab(int keycode, unsigned int modifiers)
{
    XSync(dpy, False);
    g_lastError = 0;
    XErrorHandler previous = XSetErrorHandler(recordError);
    XGrabKey(dpy, keycode, modifiers, DefaultRootWindow(dpy), True, GrabModeAsync, GrabModeAsync);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return g_lastError == 0;
}

void XTestKeyboard::ungrab(int keycode, unsigned int modifiers)
{
    XUngrabKey(dpy, keycode, modifiers, DefaultRootWindow(dpy));
    XSync(dpy, False);
}
