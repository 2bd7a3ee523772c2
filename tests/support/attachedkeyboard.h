#pragma once

struct _XDisplay;

// A keyboard attached to the core keyboard, as a USB keyboard (the voice
// mouse's keys among them) is: the X server's own keyboard device, a slave of
// the core keyboard beside the XTest device that typing goes through, driven
// through XTest device events. Unlike SecondKeyboard it shares the core
// keyboard: a key grab that one of its keys activates takes the core
// keyboard, and the server's auto-repeat of its held key ends at the next key
// typed through the core keyboard.
class AttachedKeyboard
{
public:
    AttachedKeyboard();
    ~AttachedKeyboard();
    AttachedKeyboard(const AttachedKeyboard &) = delete;
    AttachedKeyboard &operator=(const AttachedKeyboard &) = delete;

    bool isOpen() const { return device != nullptr; }
    int deviceId() const { return id; }

    void press(int keycode);
    void release(int keycode);

private:
    _XDisplay *dpy = nullptr;
    void *device = nullptr;   // XDevice*
    int id = -1;
};
