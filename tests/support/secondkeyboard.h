#pragma once
#include "tests/support/devicekeyboard.h"

// A keyboard of its own on the test's X server: a second master keyboard
// (with its own XTest device), as a separate USB keyboard would be in every
// way that matters here: its held keys auto-repeat by themselves, whatever is
// typed through the core keyboard's XTest device meanwhile, and a key grab
// that one of its keys activates does not take the core keyboard.
// The keyboard goes away with the object.
class SecondKeyboard : public DeviceKeyboard
{
public:
    SecondKeyboard();
    ~SecondKeyboard() override;

private:
    int master = -1;
};
