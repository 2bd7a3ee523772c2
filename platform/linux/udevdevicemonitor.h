#pragma once
#include "platform/devicemonitor.h"

#include <QByteArray>
#include <QMap>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace platform {

// The device monitor on libudev: the "udev" netlink monitor filtered to USB
// devices and disks, its socket read through a QSocketNotifier. The system
// has no device broadcast of the Windows kind, so each event's properties
// are turned into the interface path text (devicePathFor).
class UdevDeviceMonitor : public DeviceMonitor
{
public:
    UdevDeviceMonitor() = default;
    ~UdevDeviceMonitor() override;

    bool start(Callback cb) override;
    void stop() override;

    // The interface path for a device of the given udev properties
    // (SUBSYSTEM, DEVTYPE, ID_VENDOR_ID, ID_MODEL_ID, ID_SERIAL_SHORT, PRODUCT,
    // ID_BUS, ID_VENDOR, ID_MODEL, ID_REVISION); empty for devices that are
    // neither a USB device nor a USB disk. A device without a serial has no
    // serial part.
    static QString devicePathFor(const QMap<QByteArray, QByteArray> &properties);

private:
    void receive();

    ::udev *udev = nullptr;
    ::udev_monitor *monitor = nullptr;
    QSocketNotifier *notifier = nullptr;
    Callback callback;
};

} // namespace platform
