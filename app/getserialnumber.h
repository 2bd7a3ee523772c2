#pragma once
#include <QObject>
#include <QString>
#include <cstddef>

struct hid_device_;

// Reads the voice device's identity (manufacturer, product and serial-number
// strings) over USB HID with hidapi. The serial becomes the partner speech
// client's device id and is shown on the other-settings page.
class GetSerialNumber : public QObject
{
    Q_OBJECT
public:
    // The hidapi calls the reader makes. The real library is used unless a
    // test puts a stand-in device behind them (a USB plug-in cannot happen in CI).
    struct HidCalls {
        hid_device_ *(*open)(unsigned short vendorId, unsigned short productId, const wchar_t *serial);
        int (*manufacturer)(hid_device_ *dev, wchar_t *buf, size_t maxlen);
        int (*product)(hid_device_ *dev, wchar_t *buf, size_t maxlen);
        int (*serialNumber)(hid_device_ *dev, wchar_t *buf, size_t maxlen);
        void (*close)(hid_device_ *dev);
    };
    // Replaces the calls for the whole process; null restores hidapi.
    static void setHidCalls(const HidCalls *calls);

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
