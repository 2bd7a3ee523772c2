#pragma once
#include <QtGlobal>

struct _XDisplay;

// A second X client on the test's display: sends key events through XTest,
// as a keyboard would, and can hold key grabs of its own.
class XTestKeyboard
{
public:
    XTestKeyboard();
    ~XTestKeyboard();
    XTestKeyboard(const XTestKeyboard &) = delete;
    XTestKeyboard &operator=(const XTestKeyboard &) = delete;

    bool isOpen() const { return dpy != nullptr; }

    // The keycodes of the device keys F18 .. F21 (evdev KEY_F18 .. KEY_F21).
    static int deviceKeycode(int index) { return 196 + index; }
    int keycodeOf(unsigned long keysym) const;

    void press(int keycode);
    void release(int keycode);
    void tap(int keycode);

    // Grabs the key on the root window for this client; false when the
    // server refused (another client holds it).
    bool grab(int keycode, unsigned int modifiers = 0);
    void ungrab(int keycode, unsigned int modifiers = 0);

private:
    _XDisplay *dpy = nullptr;
};
