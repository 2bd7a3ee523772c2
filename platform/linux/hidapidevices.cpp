// USB HID identity strings through hidapi (its hidraw backend).
#include "platform/hiddevices.h"

#include <hidapi.h>

namespace platform {
namespace {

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

class HidapiDevices : public HidDevices
{
public:
    bool readStrings(unsigned short vendorId, unsigned short productId, HidStrings *out) override
    {
        hid_device *dev = hid_open(vendorId, productId, nullptr);
        if (!dev)
            return false;
        out->manufacturer = readString(hid_get_manufacturer_string, dev);
        out->product = readString(hid_get_product_string, dev);
        out->serialNumber = readString(hid_get_serial_number_string, dev);
        hid_close(dev);
        return true;
    }
};

HidDevices *g_devices = nullptr;

} // namespace

HidDevices &hidDevices()
{
    if (g_devices)
        return *g_devices;
    static HidapiDevices hidapi;
    return hidapi;
}

void setHidDevices(HidDevices *devices) { g_devices = devices; }

} // namespace platform
