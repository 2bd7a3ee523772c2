#include "platform/linux/udevdevicemonitor.h"
#include "platform/overridable.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <libudev.h>

namespace platform {

namespace {
const char kUsbDeviceClass[] = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const char kDiskClass[] = "{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";

// One part of the path: "#" separates parts and "&" the ids, so neither may
// appear inside one; blanks become "_" as in Windows instance names.
QString part(const QByteArray &value)
{
    QString s = QString::fromUtf8(value).trimmed();
    s.replace(QRegularExpression(QStringLiteral("[#&\\s\\\\]")), QStringLiteral("_"));
    return s;
}

// Four hex digits, upper case ("930" -> "0930").
QString hexId(const QByteArray &value)
{
    bool ok = false;
    const uint v = value.toUInt(&ok, 16);
    if (!ok || v > 0xffff)
        return QString();
    return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString UdevDeviceMonitor::devicePathFor(const QMap<QByteArray, QByteArray> &p)
{
    const QByteArray subsystem = p.value("SUBSYSTEM");
    const QByteArray devtype = p.value("DEVTYPE");
    if (subsystem == "usb" && devtype == "usb_device") {
        QString vendor = hexId(p.value("ID_VENDOR_ID"));
        QString product = hexId(p.value("ID_MODEL_ID"));
        if (vendor.isEmpty() || product.isEmpty()) {
            // PRODUCT is "vendor/product/release" in hex without leading zeros.
            const QList<QByteArray> ids = p.value("PRODUCT").split('/');
            if (ids.size() >= 2) {
                vendor = hexId(ids[0]);
                product = hexId(ids[1]);
            }
        }
        if (vendor.isEmpty() || product.isEmpty())
            return QString();
        QString path = QStringLiteral("\\\\?\\USB#VID_%1&PID_%2#").arg(vendor, product);
        const QString serial = part(p.value("ID_SERIAL_SHORT"));
        if (!serial.isEmpty())
            path += serial + QLatin1Char('#');
        return path + QLatin1String(kUsbDeviceClass);
    }
    if (subsystem == "block" && devtype == "disk" && p.value("ID_BUS") == "usb") {
        QString path = QStringLiteral("\\\\?\\USBSTOR#Disk&Ven_%1&Prod_%2&Rev_%3#")
                           .arg(part(p.value("ID_VENDOR")), part(p.value("ID_MODEL")), part(p.value("ID_REVISION")));
        const QString serial = part(p.value("ID_SERIAL_SHORT"));
        if (!serial.isEmpty())
            path += serial + QLatin1String("&0#");
        return path + QLatin1String(kDiskClass);
    }
    return QString();
}

UdevDeviceMonitor::~UdevDeviceMonitor() { stop(); }

bool UdevDeviceMonitor::start(Callback cb)
{
    stop();
    udev = udev_new();
    if (udev)
        monitor = udev_monitor_new_from_netlink(udev, "udev");
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0
        || udev_monitor_filter_add_match_subsystem_devtype(monitor, "block", "disk") < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        stop();
        return false;
    }
    callback = std::move(cb);
    notifier = new QSocketNotifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [this] { receive(); });
    return true;
}

void UdevDeviceMonitor::stop()
{
    delete notifier;
    notifier = nullptr;
    if (monitor)
        udev_monitor_unref(monitor);
    monitor = nullptr;
    if (udev)
        udev_unref(udev);
    udev = nullptr;
    callback = nullptr;
}

void UdevDeviceMonitor::receive()
{
    udev_device *dev = monitor ? udev_monitor_receive_device(monitor) : nullptr;
    if (!dev)
        return;
    const QByteArray action = udev_device_get_action(dev);
    QMap<QByteArray, QByteArray> properties;
    for (udev_list_entry *e = udev_device_get_properties_list_entry(dev); e; e = udev_list_entry_get_next(e))
        properties.insert(udev_list_entry_get_name(e), udev_list_entry_get_value(e));
    udev_device_unref(dev);

    Change change;
    if (action == "add")
        change = Arrival;
    else if (action == "remove")
        change = Removal;
    else
        return;
    const QString path = devicePathFor(properties);
    if (!path.isEmpty() && callback)
        callback(change, path);
}

using Backend = Overridable<DeviceMonitor, UdevDeviceMonitor>;

DeviceMonitor &deviceMonitor() { return Backend::get(); }
void setDeviceMonitor(DeviceMonitor *m) { Backend::set(m); }

} // namespace platform
