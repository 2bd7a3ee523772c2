#pragma once
#include <QObject>
#include <QString>

// Reads the voice device's identity (manufacturer, product and serial-number
// strings) over USB HID (platform::hidDevices()). The serial becomes the
// partner speech client's device id and is shown on the other-settings page.
class GetSerialNumber : public QObject
{
    Q_OBJECT
public:
    static constexpr unsigned short kVendorId = 0x6007;
    static constexpr unsigned short kProductId = 0x0930;
    static constexpr unsigned short kProductIdAlt = 0x0931;

    explicit GetSerialNumber(QObject *parent = nullptr);
    // 1 when the device was opened and read, else 0 (serial text unchanged).
    int readandwritehid();
    QString serialnumber() const { return serial; }

private:
    QString serial;
};
