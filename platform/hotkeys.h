#pragma once
#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Virtual-key codes and modifier flags of system-wide hot keys. The key
// tables of the application speak these codes; each backend maps them onto
// its window system.
namespace vk {
constexpr quint32 Backspace = 0x08;
constexpr quint32 Tab = 0x09;
constexpr quint32 Clear = 0x0C;
constexpr quint32 Return = 0x0D;
constexpr quint32 Pause = 0x13;
constexpr quint32 Escape = 0x1B;
constexpr quint32 Space = 0x20;
constexpr quint32 PageUp = 0x21;
constexpr quint32 PageDown = 0x22;
constexpr quint32 End = 0x23;
constexpr quint32 Home = 0x24;
constexpr quint32 Left = 0x25;
constexpr quint32 Up = 0x26;
constexpr quint32 Right = 0x27;
constexpr quint32 Down = 0x28;
constexpr quint32 Print = 0x2A;
constexpr quint32 Insert = 0x2D;
constexpr quint32 Delete = 0x2E;
constexpr quint32 Digit0 = 0x30;   // .. 0x39
constexpr quint32 LetterA = 0x41;  // .. 0x5A
constexpr quint32 Multiply = 0x6A;
constexpr quint32 Add = 0x6B;
constexpr quint32 Separator = 0x6C;
constexpr quint32 Subtract = 0x6D;
constexpr quint32 Divide = 0x6F;
constexpr quint32 F1 = 0x70;       // .. F24 = 0x87
constexpr quint32 F13 = 0x7C;
constexpr quint32 F18 = 0x81;
constexpr quint32 F24 = 0x87;
} // namespace vk

namespace mod {
constexpr quint32 Alt = 0x1;
constexpr quint32 Control = 0x2;
constexpr quint32 Shift = 0x4;
constexpr quint32 Win = 0x8;
} // namespace mod

// System-wide hot keys: a key combination registered under an id is taken
// for this program wherever the keyboard focus is; each press of it, every
// auto-repeated press of a held key included, arrives as one native
// "hot-key message" that decodes back to the registered pair. Releases are
// not messages.
class HotKeys
{
public:
    virtual ~HotKeys() = default;

    // Takes the combination (modifier flags, virtual key) under the id. False,
    // with nothing held, when it cannot be had: another program holds it, the
    // key does not exist here, or there is no display.
    virtual bool registerHotKey(quint32 id, quint32 modifiers, quint32 virtualKey) = 0;
    // Why the last registerHotKey() failed.
    enum class Failure { NoFailure, HeldByAnotherProgram, OtherFailure };
    virtual Failure lastFailure() const { return Failure::NoFailure; }
    // Gives back whatever was registered under the id; false when nothing was.
    virtual bool unregisterHotKey(quint32 id) = 0;
    // True when the native event (as Qt hands it to a native event filter) is
    // a hot-key message of a registered key; fills its (virtual key, modifiers).
    virtual bool decodeHotKey(const QByteArray &eventType, void *message, quint32 *virtualKey,
                              quint32 *modifiers) = 0;
};

// The hot keys in use: the X11 backend unless a test installed another.
HotKeys &hotKeys();
// Installs a backend (not owned); nullptr restores the X11 backend.
void setHotKeys(HotKeys *keys);

} // namespace platform
