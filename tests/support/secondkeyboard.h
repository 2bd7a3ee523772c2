#pragma once

struct _XDisplay;

// A keyboard of its own on the test's X server: a second master keyboard
// (with its own XTest device), as a separate USB keyboard would be in every
// way that matters here: its held keys auto-repeat by themselves, whatever is
// typed through the core keyboard's XTest device meanwhile, and a key grab
// that one of its keys activates does not take the core keyboard.
// The keyboard goes away with the object.
class SecondKeyboard
{
public:
    SecondKeyboard();
    ~SecondKeyboard();
    SecondKeyboard(const SecondKeyboard &) = delete;
    SecondKeyboard &operator=(const SecondKeyboard &) = delete;

    bool isOpen() const { return device != nullptr; }

    void press(int keycode);
    void release(int keycode);

private:
    _XDisplay *dpy = nullptr;
    void *device = nullptr;   // XDevice* of the XTest keyboard
    int master = -1;
};
