#include "x11hotkeys.h"

#include <QDebug>
#include <QX11Info>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {

// The evdev keycodes of F13 .. F24 (KEY_F13 .. KEY_F24) as X keycodes. The
// usual keymaps give these keycodes other keysyms (or none), so a device key
// that sends F18 is only found by its keycode.
constexpr quint8 kFirstF13Keycode = 183 + 8;

constexpr quint16 kLockVariants[] = {
    0,
    XCB_MOD_MASK_LOCK,
    XCB_MOD_MASK_2,                       // Num Lock
    XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2,
};
constexpr quint16 kModifierMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// The keysym of a virtual key, 0 for a key that has none.
KeySym keysymFor(quint32 v)
{
    static const struct {
        quint32 vk;
        KeySym sym;
    } kTable[] = {
        {vk::Backspace, XK_BackSpace}, {vk::Tab, XK_Tab},         {vk::Clear, XK_Clear},
        {vk::Return, XK_Return},       {vk::Pause, XK_Pause},     {vk::Escape, XK_Escape},
        {vk::Space, XK_space},         {vk::PageUp, XK_Prior},    {vk::PageDown, XK_Next},
        {vk::End, XK_End},             {vk::Home, XK_Home},       {vk::Left, XK_Left},
        {vk::Up, XK_Up},               {vk::Right, XK_Right},     {vk::Down, XK_Down},
        {vk::Print, XK_Print},         {vk::Insert, XK_Insert},   {vk::Delete, XK_Delete},
        {vk::Multiply, XK_KP_Multiply}, {vk::Add, XK_KP_Add},     {vk::Separator, XK_KP_Separator},
        {vk::Subtract, XK_KP_Subtract}, {vk::Divide, XK_KP_Divide},
    };
    for (const auto &row : kTable)
        if (row.vk == v)
            return row.sym;
    if (v >= vk::Digit0 && v <= vk::Digit0 + 9)
        return XK_0 + (v - vk::Digit0);
    if (v >= vk::LetterA && v <= vk::LetterA + 25)
        return XK_a + (v - vk::LetterA);
    if (v >= vk::F1 && v <= vk::F24)
        return XK_F1 + (v - vk::F1);
    return 0;
}

QString hexCode(quint32 code) { return QStringLiteral("0x%1").arg(code, 2, 16, QLatin1Char('0')); }

quint16 xmodsFor(quint32 modifiers)
{
    quint16 m = 0;
    if (modifiers & mod::Shift)
        m |= XCB_MOD_MASK_SHIFT;
    if (modifiers & mod::Control)
        m |= XCB_MOD_MASK_CONTROL;
    if (modifiers & mod::Alt)
        m |= XCB_MOD_MASK_1;
    if (modifiers & mod::Win)
        m |= XCB_MOD_MASK_4;
    return m;
}

} // namespace

QVector<quint8> X11HotKeys::keycodesFor(quint32 virtualKey)
{
    QVector<quint8> codes;
    if (!QX11Info::isPlatformX11())
        return codes;
    if (virtualKey >= vk::F13 && virtualKey <= vk::F24)
        codes.append(quint8(kFirstF13Keycode + (virtualKey - vk::F13)));
    const KeySym sym = keysymFor(virtualKey);
    if (sym != 0) {
        const KeyCode code = XKeysymToKeycode(QX11Info::display(), sym);
        if (code != 0 && !codes.contains(code))
            codes.append(code);
    }
    return codes;
}

bool X11HotKeys::registerHotKey(quint32 id, quint32 modifiers, quint32 virtualKey)
{
    if (!QX11Info::isPlatformX11()) {
        qWarning() << "hot key: no X11 display, key not registered";
        return false;
    }
    const QVector<quint8> keycodes = keycodesFor(virtualKey);
    if (keycodes.isEmpty()) {
        qWarning().noquote() << "hot key: no such key on this keyboard:" << hexCode(virtualKey);
        return false;
    }
    xcb_connection_t *conn = QX11Info::connection();
    const xcb_window_t root = QX11Info::appRootWindow();
    if (!repeatDetectable) {
        Bool supported = False;
        XkbSetDetectableAutoRepeat(QX11Info::display(), True, &supported);
        if (!supported)
            qWarning() << "hot key: detectable auto-repeat not supported; a held key repeats as press and release";
        repeatDetectable = true;
    }

    const quint16 xmods = xmodsFor(modifiers);
    QVector<xcb_void_cookie_t> cookies;
    for (quint8 code : keycodes)
        for (quint16 lock : kLockVariants)
            cookies.append(xcb_grab_key_checked(conn, 1, root, xmods | lock, code, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC));
    bool ok = true;
    for (const xcb_void_cookie_t &cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(conn, cookie)) {
            if (ok)
                qWarning().noquote() << "hot key: key" << hexCode(virtualKey) << "modifiers" << hexCode(modifiers)
                                     << (error->error_code == 10 ? "is held by another program" : "cannot be grabbed");
            ok = false;
            std::free(error);
        }
    }
    if (!ok) {
        // Give back the variants that did succeed; the others were never ours.
        ungrab(keycodes, xmods);
        return false;
    }
    grabs.append({id, modifiers, virtualKey, keycodes, xmods});
    return true;
}

void X11HotKeys::ungrab(const QVector<quint8> &keycodes, quint16 xmods)
{
    xcb_connection_t *conn = QX11Info::connection();
    const xcb_window_t root = QX11Info::appRootWindow();
    for (quint8 code : keycodes)
        for (quint16 lock : kLockVariants)
            xcb_ungrab_key(conn, code, root, xmods | lock);
    xcb_flush(conn);
}

bool X11HotKeys::unregisterHotKey(quint32 id)
{
    bool found = false;
    for (int i = grabs.size() - 1; i >= 0; --i) {
        if (grabs.at(i).id != id)
            continue;
        if (QX11Info::isPlatformX11())
            ungrab(grabs.at(i).keycodes, grabs.at(i).xmods);
        grabs.remove(i);
        found = true;
    }
    return found;
}

bool X11HotKeys::decodeHotKey(const QByteArray &eventType, void *message, quint32 *virtualKey,
                              quint32 *modifiers)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    const quint16 xmods = press->state & kModifierMask;
    for (const Grab &g : grabs) {
        if (g.xmods == xmods && g.keycodes.contains(press->detail)) {
            *virtualKey = g.virtualKey;
            *modifiers = g.modifiers;
            releaseKeyboard();
            return true;
        }
    }
    return false;
}

// The press of a grabbed key makes its passive grab an active grab of the
// whole keyboard until the key is let go: every other key event, the text
// typed into the focused window while a device key is held included, would
// come to this program instead. The active grab is let go at once; the
// passive grab stays, so the key's next (auto-repeated) press comes here
// again.
void X11HotKeys::releaseKeyboard()
{
    xcb_connection_t *conn = QX11Info::connection();
    if (!conn)
        return;
    xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
    xcb_flush(conn);
}

static HotKeys *g_hotKeys = nullptr;

HotKeys &hotKeys()
{
    static X11HotKeys x11;
    return g_hotKeys ? *g_hotKeys : x11;
}

void setHotKeys(HotKeys *keys) { g_hotKeys = keys; }

} // namespace platform
