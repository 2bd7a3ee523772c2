#include "tests/support/secondkeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>

namespace {
const char kName[] = "ambertide test";

int deviceId(Display *d, const char *name)
{
    int n = 0, id = -1;
    XIDeviceInfo *info = XIQueryDevice(d, XIAllDevices, &n);
    for (int i = 0; i < n; ++i)
        if (std::strcmp(info[i].name, name) == 0)
            id = info[i].deviceid;
    XIFreeDeviceInfo(info);
    return id;
}
} // namespace

SecondKeyboard::SecondKeyboard()
{
    if (!dpy)
        return;
    master = deviceId(dpy, "ambertide test keyboard");
    if (master < 0) {
        XIAddMasterInfo add{XIAddMaster, const_cast<char *>(kName), True, True};
        XIChangeHierarchy(dpy, reinterpret_cast<XIAnyHierarchyChangeInfo *>(&add), 1);
        XSync(dpy, False);
        master = deviceId(dpy, "ambertide test keyboard");
    }
    const int xtest = deviceId(dpy, "ambertide test XTEST keyboard");
    if (master >= 0 && xtest >= 0)
        openDevice(xtest);
}

SecondKeyboard::~SecondKeyboard()
{
    closeDevice();
    if (dpy && master >= 0) {
        XIRemoveMasterInfo remove{XIRemoveMaster, master, XIFloating, 0, 0};
        XIChangeHierarchy(dpy, reinterpret_cast<XIAnyHierarchyChangeInfo *>(&remove), 1);
        XSync(dpy, False);
    }
}
