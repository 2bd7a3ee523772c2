#include "tests/support/devicekeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

DeviceKeyboard::DeviceKeyboard()
{
    dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return;
    int op = 0, ev = 0, err = 0, major = 2, minor = 2;
    if (!XQueryExtension(dpy, "XInputExtension", &op, &ev, &err) || XIQueryVersion(dpy, &major, &minor) != Success) {
        XCloseDisplay(dpy);
        dpy = nullptr;
    }
}

DeviceKeyboard::~DeviceKeyboard()
{
    closeDevice();
    if (dpy)
        XCloseDisplay(dpy);
}

void DeviceKeyboard::openDevice(int id)
{
    if (dpy && id >= 0)
        device = XOpenDevice(dpy, XID(id));
}

void DeviceKeyboard::closeDevice()
{
    if (device)
        XCloseDevice(dpy, static_cast<XDevice *>(device));
    device = nullptr;
}

void DeviceKeyboard::press(int keycode)
{
    if (!device)
        return;
    XTestFakeDeviceKeyEvent(dpy, static_cast<XDevice *>(device), unsigned(keycode), True, nullptr, 0, CurrentTime);
    XSync(dpy, False);
}

void DeviceKeyboard::release(int keycode)
{
    if (!device)
        return;
    XTestFakeDeviceKeyEvent(dpy, static_cast<XDevice *>(device), unsigned(keycode), False, nullptr, 0, CurrentTime);
    XSync(dpy, False);
}
