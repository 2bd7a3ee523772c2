#include "app/getserialnumber.h"

#include <QDebug>

#include <hidapi.h>

namespace {
const GetSerialNumber::HidCalls kHidapi = {
    hid_open, hid_get_manufacturer_string, hid_get_product_string, hid_get_serial_number_string, hid_close,
};
const GetSerialNumber::HidCalls *activeCalls = &kHidapi;

// Buffer size of each string read, in wide characters.
constexpr size_t kStringLen = 255;

// One string read into a wide buffer; a failed read gives the empty text.
// wchar_t is 32 bits on Linux (UCS-4) and 16 on Windows: fromWCharArray reads
// either correctly.
QString readString(int (*read)(hid_device *, wchar_t *, size_t), hid_device *dev)
{
    wchar_t buf[kStringLen + 1] = {};
    if (read(dev, buf, kStringLen) != 0)
        return QString();
    buf[kStringLen] = L'\0';
    return QString::fromWCharArray(buf);
}
} // namespace

void GetSerialNumber::setHidCalls(const HidCalls *calls) { activeCalls = calls ? calls : &kHidapi; }

GetSerialNumber::GetSerialNumber(QObject *parent) : QObject(parent) {}

int GetSerialNumber::readandwritehid()
{
    const HidCalls &hid = *activeCalls;
    hid_device *dev = hid.open(kVendorId, kProductId, nullptr);
    if (!dev)
        dev = hid.open(kVendorId, kProductIdAlt, nullptr);
    if (!dev) {
        qDebug() << "GetSerialNumber: voice device not found";
        return 0;
    }

    const QString manufacturer = readString(hid.manufacturer, dev);
    const QString product = readString(hid.product, dev);
    const QString serialText = readString(hid.serialNumber, dev);
    serial = serialText;
    // Qt's %ls takes UTF-16, so the text goes through its UTF-16 form.
    qDebug("Serial Number String: %ls\n", qUtf16Printable(serialText));
    qDebug().noquote() << "serialnumber:" << serial;
    qDebug().noquote() << "Manufacturer:" << manufacturer << "\nProduct :" << product << "\nSerial Number:" << serialText;

    hid.close(dev);
    return 1;
}
