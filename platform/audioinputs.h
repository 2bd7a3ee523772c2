#pragma once
#include <QAudioDeviceInfo>
#include <QList>
#include <QString>

namespace platform {

// One audio input device of the system.
struct AudioInput {
    QAudioDeviceInfo device;
    // The name as a person reads it: the sound server names a USB microphone
    // like "alsa_input.usb-Quorvex_Voice_Mouse-00.mono-fallback", so '_'
    // reads as a blank ("USB Audio Device" matches "USB_Audio_Device").
    QString name;
};

// The audio input devices, devices of the sound server before the raw
// hardware ones. Devices without a usable name (empty, or undecodable and
// starting with U+FFFD) are left out.
QList<AudioInput> audioInputs();

} // namespace platform
