#pragma once

struct _XDisplay;

// A keyboard device of the test's X server, driven through XTest device
// events on a connection of its own. Subclasses choose the device.
class DeviceKeyboard
{
public:
    virtual ~DeviceKeyboard();
    DeviceKeyboard(const DeviceKeyboard &) = delete;
    DeviceKeyboard &operator=(const DeviceKeyboard &) = delete;

    bool isOpen() const { return device != nullptr; }

    void press(int keycode);
    void release(int keycode);

protected:
    // Opens the connection; dpy stays null without a display or XInput 2.
    DeviceKeyboard();
    void openDevice(int id);
    void closeDevice();

    _XDisplay *dpy = nullptr;

private:
    void *device = nullptr;   // XDevice*
};
