#pragma once
#include "platform/hotkeys.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QVector>

class QTimer;

namespace platform {

// Hot keys on X11: a passive key grab on the root window for every keycode
// that carries the key, in the four variants of Caps Lock and Num Lock, so
// that the locks do not disable the key.
//
// The press of a grabbed key makes the passive grab an active grab of the
// whole keyboard, so each press is handed straight back. The server would do
// that again on every auto-repeated press, taking the keyboard (and the text
// typed into other windows meanwhile) until this program got to the event. So
// the server's auto-repeat of the grabbed keycodes is off on every keyboard
// while they are grabbed, and the backend makes the repeats itself: after the
// keyboard's repeat delay and then every repeat interval, as long as the key
// is down, it hands one more press of the key to the application's native
// event filters. As on a keyboard, the key pressed last is the one that
// repeats; keys typed meanwhile do not end it. The release is seen as an
// XInput 2 raw event, which comes whatever the focus or grabs. Every press,
// real or made here, is one hot-key message; releases are not messages.
class X11HotKeys : public HotKeys
{
public:
    X11HotKeys();
    ~X11HotKeys() override;

    bool registerHotKey(quint32 id, quint32 modifiers, quint32 virtualKey) override;
    bool unregisterHotKey(quint32 id) override;
    Failure lastFailure() const override { return failure; }
    bool decodeHotKey(const QByteArray &eventType, void *message, quint32 *virtualKey,
                      quint32 *modifiers) override;

    // The X keycodes that carry a virtual key on this display (empty for a
    // key that does not exist here).
    static QVector<quint8> keycodesFor(quint32 virtualKey);

private:
    struct Grab {
        quint32 id;
        quint32 modifiers;
        quint32 virtualKey;
        QVector<quint8> keycodes;
        quint16 xmods;
    };
    void ungrab(const QVector<quint8> &keycodes, quint16 xmods);
    static void releaseKeyboard();
    void releaseAll();
    static void releaseAllAtExit();

    // The server's auto-repeat of the grabbed keycodes.
    void watchKeyboards();
    void serverRepeatOff();
    void restoreServerRepeat();
    bool isGrabbed(quint8 keycode) const;
    // The grab whose key an X key press event is; nullptr for none.
    const Grab *grabOf(const void *keyPress) const;
    void noteInputEvent(const void *message);
    void noteCoreRelease(quint8 keycode);

    // The repeats made here.
    void startRepeat(const void *press);
    void stopRepeat();
    void repeat();
    quint8 heldKeycode() const;
    bool downByRawEvents(quint8 keycode) const;
    bool keyStillDown() const;

    QVector<Grab> grabs;
    Failure failure = Failure::NoFailure;
    bool repeatDetectable = false;
    int xinputOpcode = -1;      // -1: not looked up yet; 0: no XInput 2
    bool keyboardsChanged = false;
    // Keyboard device -> keycodes whose auto-repeat this object switched off.
    QMap<int, QVector<quint8>> repeatSwitchedOff;
    // Grabbed keycodes down, as master keyboard id << 8 | keycode.
    QSet<quint32> keysDown;

    QPointer<QTimer> repeatTimer;
    QByteArray heldPress;           // the press being repeated (an xcb key press event)
    bool heldByRawEvents = false;   // its raw press came: its raw release will
    QElapsedTimer heldSince;
    const void *ownRepeat = nullptr;   // the repeat being handed out
    int repeatDelay = 660;
    int repeatInterval = 40;
};

} // namespace platform
