#pragma once
#include <QString>

namespace platform {

// The strings a USB HID device reports about itself.
struct HidStrings {
    QString manufacturer;
    QString product;
    QString serialNumber;
};

// Reads a USB HID device's identity strings. The voice device's serial number
// comes this way.
class HidDevices
{
public:
    virtual ~HidDevices() = default;

    // Opens the first device with these ids, reads its three strings (one that
    // cannot be read is left empty) and closes it again. False, with *out
    // untouched, when no such device can be opened.
    virtual bool readStrings(unsigned short vendorId, unsigned short productId, HidStrings *out) = 0;
};

// The reader in use: hidapi unless a test installed another.
HidDevices &hidDevices();
// Installs a reader (not owned); nullptr restores hidapi.
void setHidDevices(HidDevices *devices);

} // namespace platform
