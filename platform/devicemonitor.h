#pragma once
#include <QString>

#include <functional>

namespace platform {

// Tells when a USB device or a disk comes or goes. Each change carries the
// device's interface path in the Windows form that the device watch parses:
// parts joined by "#": the bus ("\\?\USB", "\\?\USBSTOR"), the ids
// ("VID_6007&PID_0930"), the instance serial and the interface class, e.g.
// "\\?\USB#VID_6007&PID_0930#0123ABC#{a5dcbf10-6530-11d2-901f-00c04fb951ed}".
class DeviceMonitor
{
public:
    enum Change { Arrival, Removal };
    using Callback = std::function<void(Change change, const QString &devicePath)>;

    virtual ~DeviceMonitor() = default;

    // Starts telling changes to cb (on the GUI thread). False when the
    // system's device events cannot be had.
    virtual bool start(Callback cb) = 0;
    virtual void stop() = 0;
};

// The monitor in use: the udev backend unless a test installed another.
DeviceMonitor &deviceMonitor();
// Installs a monitor (not owned); nullptr restores the udev backend.
void setDeviceMonitor(DeviceMonitor *m);

} // namespace platform
