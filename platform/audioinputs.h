#pragma once
#include <QList>
#include <QObject>
#include <QString>

class QIODevice;

namespace platform {

// One audio input device of the sound server.
struct AudioInput {
    // The server's own name of the input, by which it is recorded.
    QString device;
    // The name as a person reads it: the sound server names a USB microphone
    // like "alsa_input.usb-Quorvex_Voice_Mouse-00.mono-fallback", so '_'
    // reads as a blank ("USB Audio Device" matches "USB_Audio_Device").
    QString name;

    bool isNull() const { return device.isEmpty(); }
};

// A recording from one input: 16 kHz one-channel 16-bit signed
// little-endian PCM, written into the target as it arrives, on the thread
// the recording was made on (the GUI thread). One recording can be used
// for any number of takes, one after another.
class AudioRecording : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The input's server name.
    virtual QString device() const = 0;
    // Starts recording into target (not owned; open for writing until
    // stop()). False, with a log line, when the sound server or the input
    // cannot be had now; a later start tries again.
    virtual bool start(QIODevice *target) = 0;
    // Ends the recording; what was recorded until now is in the target when
    // it returns.
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The sound server (PulseAudio, or PipeWire through its PulseAudio
// service). Every call reaches the server anew when there is no connection
// or it broke, so a server that starts after the application, or restarts
// while it runs, is used from the next call on. Calls wait for the server
// for a bounded time only.
class SoundServer
{
public:
    virtual ~SoundServer() = default;

    // The audio inputs, in the server's order. Monitors of outputs (what is
    // played) are no inputs, and inputs without a usable name (empty, or
    // undecodable and starting with U+FFFD) are left out. Empty when no
    // server can be reached.
    virtual QList<AudioInput> inputs() = 0;
    // A recording of the input named device (its server name), owned by
    // parent; nothing is asked of the server until it starts.
    virtual AudioRecording *recording(const QString &device, QObject *parent) = 0;
};

// The sound server in use: the PulseAudio backend unless a test installed
// another.
SoundServer &soundServer();
// Installs a sound server (not owned); nullptr restores the PulseAudio backend.
void setSoundServer(SoundServer *s);

// soundServer().inputs()
QList<AudioInput> audioInputs();

} // namespace platform
