#include "app/getserialnumber.h"

#include "platform/hiddevices.h"

#include <QDebug>

GetSerialNumber::GetSerialNumber(QObject *parent) : QObject(parent) {}

int GetSerialNumber::readandwritehid()
{
    platform::HidDevices &hid = platform::hidDevices();
    platform::HidStrings found;
    if (!hid.readStrings(kVendorId, kProductId, &found) && !hid.readStrings(kVendorId, kProductIdAlt, &found)) {
        qDebug() << "GetSerialNumber: voice device not found";
        return 0;
    }

    serial = found.serialNumber;
    // Qt's %ls takes UTF-16, so the text goes through its UTF-16 form.
    qDebug("Serial Number String: %ls\n", qUtf16Printable(found.serialNumber));
    qDebug().noquote() << "serialnumber:" << serial;
    qDebug().noquote() << "Manufacturer:" << found.manufacturer << "\nProduct :" << found.product
                       << "\nSerial Number:" << found.serialNumber;
    return 1;
}
