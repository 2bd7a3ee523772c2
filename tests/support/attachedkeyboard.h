#pragma once
#include "tests/support/devicekeyboard.h"

// A keyboard attached to the core keyboard, as a USB keyboard (the voice
// mouse's keys among them) is: the X server's own keyboard device, a slave of
// the core keyboard beside the XTest device that typing goes through. Unlike
// SecondKeyboard it shares the core keyboard: a key grab that one of its keys
// activates takes the core keyboard, and the server's auto-repeat of its held
// key ends at the next key typed through the core keyboard.
class AttachedKeyboard : public DeviceKeyboard
{
public:
    AttachedKeyboard();
};
