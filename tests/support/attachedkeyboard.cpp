#include "tests/support/attachedkeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>

AttachedKeyboard::AttachedKeyboard()
{
    if (!dpy)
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
    int id = -1;
    for (int i = 0; i < n && id < 0; ++i)
        if (info[i].use == XISlaveKeyboard && info[i].attachment == core && !std::strstr(info[i].name, "XTEST"))
            id = info[i].deviceid;
    XIFreeDeviceInfo(info);
    openDevice(id);
}
