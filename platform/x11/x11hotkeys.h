#pragma once
#include "hotkeys.h"

#include <QVector>

namespace platform {

// Hot keys on X11: a passive key grab on the root window for every keycode
// that carries the key, in the four variants of Caps Lock and Num Lock, so
// that the locks do not disable the key. Detectable auto-repeat is switched
// on, so that a held key arrives as repeated KeyPress events and one
// KeyRelease; every KeyPress is one hot-key message.
class X11HotKeys : public HotKeys
{
public:
    bool registerHotKey(quint32 id, quint32 modifiers, quint32 virtualKey) override;
    bool unregisterHotKey(quint32 id) override;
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

    QVector<Grab> grabs;
    bool repeatDetectable = false;
};

} // namespace platform
