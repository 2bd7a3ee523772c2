#include "attachedkeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <cstring>

AttachedKeyboard::AttachedKeyboard()
{
    dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return;
    int op = 0, ev = 0, err = 0, major = 2, minor = 2;
    if (!XQueryExtension(dpy, "XInputExtension", &op, &ev, &err) || XIQueryVersion(dpy, &major, &minor) != Success)
        return;
    // The core keyboard is the one paired with this client's pointer (the
    // first master pointer while none was chosen for the client).
    int pointer = -1;
    if (!XIGetClientPointer(dpy, None, &pointer))
        pointer = -1;
    int n = 0;
    XIDeviceInfo *info = XIQueryDevice(dpy, XIAllDevices, &n);
    int core = -1;
    for (int i = 0; i < n && core < 0; ++i)
        if (info[i].use == XIMasterPointer && (pointer < 0 || info[i].deviceid == pointer))
            core = info[i].attachment;
    for (int i = 0; i < n && id < 0; ++i)
        if (info[i].use == XISlaveKeyboard && info[i].attachment == core && !std::strstr(info[i].name, "XTEST"))
            id = info[i].deviceid;
    XIFreeDeviceInfo(info);
    if (id >= 0)
        device = XOpenDevice(dpy, XID(id));
}

AttachedKeyboard::~AttachedKeyboard()
{
    if (!dpy)
        return;
    if (device)
        XCloseDevice(dpy, static_cast<XDevice *>(device));
    XCloseDisplay(dpy);
}

void AttachedKeyboard::press(int keycode)
{
    if (!device)
        return;
    XTestFakeDeviceKeyEvent(dpy, static_cast<XDevice *>(device), unsigned(keycode), True, nullptr, 0, CurrentTime);
    XSync(dpy, False);
}

void AttachedKeyboard::release(int keycode)
{
    if (!device)
        return;
    XTestFakeDeviceKeyEvent(dpy, static_cast<XDevice *>(device), unsigned(keycode), False, nullptr, 0, CurrentTime);
    XSync(dpy, False);
}
