#include "platform/x11/x11hotkeys.h"
#include "platform/overridable.h"
#include "platform/x11/xsession.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <QX11Info>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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

// The keyboard's auto-repeat when the server does not tell it.
constexpr int kDefaultRepeatDelayMs = 660;
constexpr int kDefaultRepeatIntervalMs = 40;

// The start of an XInput 2 raw key event as it comes off the wire (the part
// before the extra field that xcb inserts at byte 32 of a generic event).
struct RawKeyEvent {
    quint8 responseType;
    quint8 extension;
    quint16 sequence;
    quint32 length;
    quint16 eventType;
    quint16 deviceid;   // the master keyboard
    quint32 time;
    quint32 detail;     // the keycode
};
static_assert(sizeof(RawKeyEvent) == 20, "wire layout");

// Sets the server's auto-repeat of keycodes on one keyboard device (its XKB
// per-key repeat controls; on a master keyboard the server applies them to
// the keyboards attached to it too). Returns the keycodes that changed.
QVector<quint8> setServerRepeat(Display *display, unsigned int device, const QVector<quint8> &keycodes, bool on)
{
    QVector<quint8> changed;
    XkbDescPtr desc = XkbAllocKeyboard();
    if (!desc)
        return changed;
    desc->device_spec = device;
    if (XkbGetControls(display, XkbPerKeyRepeatMask, desc) == Success && desc->ctrls) {
        for (quint8 code : keycodes) {
            unsigned char &bits = desc->ctrls->per_key_repeat[code / 8];
            const unsigned char bit = static_cast<unsigned char>(1u << (code % 8));
            if (bool(bits & bit) != on) {
                bits ^= bit;
                changed.append(code);
            }
        }
        if (!changed.isEmpty() && !XkbSetControls(display, XkbPerKeyRepeatMask, desc))
            changed.clear();
    }
    XkbFreeKeyboard(desc, 0, True);
    return changed;
}

// Adds events to what this client selected on the root window for a device
// (or XIAllDevices / XIAllMasterDevices), keeping what was selected before.
void selectOnRoot(Display *display, int deviceid, std::initializer_list<int> events)
{
    const Window root = DefaultRootWindow(display);
    QByteArray mask(XIMaskLen(XI_LASTEVENT), 0);
    int count = 0;
    if (XIEventMask *current = XIGetSelectedEvents(display, root, &count)) {
        for (int i = 0; i < count; ++i)
            if (current[i].deviceid == deviceid)
                std::memcpy(mask.data(), current[i].mask, size_t(qMin(current[i].mask_len, mask.size())));
        XFree(current);
    }
    for (int event : events)
        XISetMask(reinterpret_cast<unsigned char *>(mask.data()), event);
    XIEventMask selection{deviceid, mask.size(), reinterpret_cast<unsigned char *>(mask.data())};
    XISelectEvents(display, root, &selection, 1);
}

// Every live backend, for the clean-up when the application ends.
QVector<X11HotKeys *> &liveBackends()
{
    static QVector<X11HotKeys *> backends;
    return backends;
}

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

X11HotKeys::X11HotKeys() { liveBackends().append(this); }

X11HotKeys::~X11HotKeys()
{
    releaseAll();
    liveBackends().removeAll(this);
    delete repeatTimer.data();
}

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
    failure = Failure::OtherFailure;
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
    bool heldElsewhere = false;
    for (const xcb_void_cookie_t &cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(conn, cookie)) {
            heldElsewhere = heldElsewhere || error->error_code == XCB_ACCESS;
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
        failure = heldElsewhere ? Failure::HeldByAnotherProgram : Failure::OtherFailure;
        return false;
    }
    failure = Failure::NoFailure;
    grabs.append({id, modifiers, virtualKey, keycodes, xmods});
    watchKeyboards();
    serverRepeatOff();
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
    if (found) {
        if (!heldPress.isEmpty() && !grabOf(heldPress.constData()))
            stopRepeat();
        restoreServerRepeat();
    }
    return found;
}

// Everything given back: the grabs, the server's auto-repeat, the repeats.
void X11HotKeys::releaseAll()
{
    stopRepeat();
    if (!xsession::qtConnectionUsable()) {
        grabs.clear();
        return;
    }
    for (const Grab &g : qAsConst(grabs))
        ungrab(g.keycodes, g.xmods);
    grabs.clear();
    restoreServerRepeat();
}

// The device keys are never unregistered; their grabs end with the
// connection, but the server keeps its auto-repeat settings, so they are
// given back while the display is still open.
void X11HotKeys::releaseAllAtExit()
{
    for (X11HotKeys *backend : liveBackends())
        backend->releaseAll();
}

const X11HotKeys::Grab *X11HotKeys::grabOf(const void *keyPress) const
{
    const auto *press = static_cast<const xcb_key_press_event_t *>(keyPress);
    const quint16 xmods = press->state & kModifierMask;
    for (const Grab &g : grabs)
        if (g.xmods == xmods && g.keycodes.contains(press->detail))
            return &g;
    return nullptr;
}

bool X11HotKeys::isGrabbed(quint8 keycode) const
{
    for (const Grab &g : grabs)
        if (g.keycodes.contains(keycode))
            return true;
    return false;
}

// Raw key events (which come whatever the focus or grabs) tell when a key is
// let go; hierarchy events tell of keyboards that come or go. Both arrive on
// the application's connection, among the events its filters see.
void X11HotKeys::watchKeyboards()
{
    if (xinputOpcode >= 0)
        return;
    static bool cleanupAdded = false;
    if (!cleanupAdded) {
        qAddPostRoutine(releaseAllAtExit);
        cleanupAdded = true;
    }
    repeatTimer = new QTimer(QCoreApplication::instance());
    repeatTimer->setTimerType(Qt::PreciseTimer);
    // Queued, so that a repeat is handed out as an event of its own: a slot
    // that waits with events running still sees the next repeats.
    QObject::connect(repeatTimer.data(), &QTimer::timeout, repeatTimer.data(), [this] { repeat(); },
                     Qt::QueuedConnection);

    Display *display = QX11Info::display();
    int opcode = 0, event = 0, error = 0;
    xinputOpcode = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        qWarning() << "hot key: no XInput extension; a held key is polled and new keyboards may repeat it";
        return;
    }
    xinputOpcode = opcode;
    // Qt has normally announced its XInput 2 version already; asking for the
    // same again changes nothing, and an older one would be refused.
    int major = 2, minor = 2;
    XIQueryVersion(display, &major, &minor);
    selectOnRoot(display, XIAllMasterDevices, {XI_RawKeyPress, XI_RawKeyRelease});
    selectOnRoot(display, XIAllDevices, {XI_HierarchyChanged});
    XFlush(display);
}

// The server's auto-repeat of every grabbed keycode off, on every keyboard
// that repeats it: the masters first (which passes it on to their keyboards),
// then any keyboard attached later. A master keyboard takes over the settings
// of whichever keyboard last sent it a key, so each one needs it.
void X11HotKeys::serverRepeatOff()
{
    Display *display = QX11Info::display();
    if (!display)
        return;
    QVector<quint8> keycodes;
    for (const Grab &g : qAsConst(grabs))
        for (quint8 code : g.keycodes)
            if (!keycodes.contains(code))
                keycodes.append(code);
    QVector<int> devices;
    int n = 0;
    if (XIDeviceInfo *info = xinputOpcode > 0 ? XIQueryDevice(display, XIAllDevices, &n) : nullptr) {
        for (int use : {XIMasterKeyboard, XISlaveKeyboard})
            for (int i = 0; i < n; ++i)
                if (info[i].use == use)
                    devices.append(info[i].deviceid);
        XIFreeDeviceInfo(info);
    }
    if (devices.isEmpty())
        devices.append(XkbUseCoreKbd);   // the core keyboard and the keyboards attached to it
    // Keyboards that went away take their records along.
    for (auto it = repeatSwitchedOff.begin(); it != repeatSwitchedOff.end();)
        it = devices.contains(it.key()) ? std::next(it) : repeatSwitchedOff.erase(it);
    for (auto it = keysDown.begin(); it != keysDown.end();)
        it = devices.contains(int(*it >> 8)) ? std::next(it) : keysDown.erase(it);
    for (int device : qAsConst(devices)) {
        const QVector<quint8> off = setServerRepeat(display, unsigned(device), keycodes, false);
        if (off.isEmpty())
            continue;
        QVector<quint8> &record = repeatSwitchedOff[device];
        for (quint8 code : off)
            if (!record.contains(code))
                record.append(code);
    }
    XFlush(display);
}

// The auto-repeat of keycodes no longer grabbed back on where it was on.
void X11HotKeys::restoreServerRepeat()
{
    Display *display = QX11Info::display();
    if (!display)
        return;
    for (auto it = repeatSwitchedOff.begin(); it != repeatSwitchedOff.end();) {
        QVector<quint8> back, kept;
        for (quint8 code : qAsConst(it.value()))
            (isGrabbed(code) ? kept : back).append(code);
        if (!back.isEmpty())
            setServerRepeat(display, unsigned(it.key()), back, true);
        if (kept.isEmpty()) {
            it = repeatSwitchedOff.erase(it);
        } else {
            it.value() = kept;
            ++it;
        }
    }
    XFlush(display);
}

bool X11HotKeys::decodeHotKey(const QByteArray &eventType, void *message, quint32 *virtualKey,
                              quint32 *modifiers)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_GE_GENERIC) {
        noteInputEvent(message);
        return false;
    }
    if (type == XCB_KEY_RELEASE) {
        noteCoreRelease(static_cast<const xcb_key_release_event_t *>(message)->detail);
        return false;
    }
    if (type != XCB_KEY_PRESS)
        return false;
    const Grab *g = grabOf(message);
    if (!g)
        return false;
    *virtualKey = g->virtualKey;
    *modifiers = g->modifiers;
    if (message != ownRepeat) {
        releaseKeyboard();
        startRepeat(message);
    }
    return true;
}

// Raw key presses and releases of the grabbed keycodes, by master keyboard;
// a change of keyboards turns their auto-repeat off again. Every filter sees
// each event, so all of this may happen several times for one event.
void X11HotKeys::noteInputEvent(const void *message)
{
    const auto *event = static_cast<const xcb_ge_generic_event_t *>(message);
    if (xinputOpcode <= 0 || event->extension != xinputOpcode)
        return;
    if (event->event_type == XI_HierarchyChanged) {
        if (!keyboardsChanged && repeatTimer) {
            keyboardsChanged = true;
            QTimer::singleShot(0, repeatTimer.data(), [this] {
                keyboardsChanged = false;
                serverRepeatOff();
            });
        }
        return;
    }
    if (event->event_type != XI_RawKeyPress && event->event_type != XI_RawKeyRelease)
        return;
    const auto *raw = static_cast<const RawKeyEvent *>(message);
    if (raw->detail > 255 || !isGrabbed(quint8(raw->detail)))
        return;
    const quint32 key = quint32(raw->deviceid) << 8 | raw->detail;
    if (event->event_type == XI_RawKeyPress) {
        keysDown.insert(key);
    } else {
        keysDown.remove(key);
        if (!heldPress.isEmpty() && heldByRawEvents && !downByRawEvents(heldKeycode()))
            stopRepeat();
    }
}

// A release of a grabbed key that comes to this program as a core event:
// it came while the press's grab was still active. Such a release goes to
// the grab alone, and a core grab takes no raw events, so its raw release
// never arrives (a window manager busy with our pop-up just then makes this
// common). The key is up.
void X11HotKeys::noteCoreRelease(quint8 keycode)
{
    if (!isGrabbed(keycode))
        return;
    for (auto it = keysDown.begin(); it != keysDown.end();)
        it = (*it & 0xff) == keycode ? keysDown.erase(it) : std::next(it);
    if (!heldPress.isEmpty() && heldKeycode() == keycode)
        stopRepeat();
}

// The press of a grabbed key: repeats of it follow while it is down. The same
// press seen again (by another filter) changes nothing.
void X11HotKeys::startRepeat(const void *message)
{
    const QByteArray press(static_cast<const char *>(message), int(sizeof(xcb_key_press_event_t)));
    if (!repeatTimer || heldPress.startsWith(press))
        return;
    heldPress = press;
    heldPress.append(int(sizeof(xcb_generic_event_t) - sizeof(xcb_key_press_event_t)), '\0');
    // Its raw press came just before it, unless raw events do not come here.
    heldByRawEvents = downByRawEvents(heldKeycode());
    unsigned int delay = 0, interval = 0;
    if (XkbGetAutoRepeatRate(QX11Info::display(), XkbUseCoreKbd, &delay, &interval) && delay > 0 && interval > 0) {
        repeatDelay = int(delay);
        repeatInterval = int(interval);
    } else {
        repeatDelay = kDefaultRepeatDelayMs;
        repeatInterval = kDefaultRepeatIntervalMs;
    }
    heldSince.start();
    repeatTimer->start(repeatDelay);
}

void X11HotKeys::stopRepeat()
{
    heldPress.clear();
    if (repeatTimer)
        repeatTimer->stop();
}

quint8 X11HotKeys::heldKeycode() const
{
    return reinterpret_cast<const xcb_key_press_event_t *>(heldPress.constData())->detail;
}

bool X11HotKeys::downByRawEvents(quint8 keycode) const
{
    for (quint32 key : keysDown)
        if ((key & 0xff) == keycode)
            return true;
    return false;
}

// Is the held key down on any keyboard? Known from the raw events when they
// come; otherwise (without XInput 2) asked of the core keyboard.
bool X11HotKeys::keyStillDown() const
{
    const quint8 code = heldKeycode();
    if (heldByRawEvents)
        return downByRawEvents(code);
    xcb_connection_t *conn = QX11Info::connection();
    xcb_query_keymap_reply_t *reply = xcb_query_keymap_reply(conn, xcb_query_keymap(conn), nullptr);
    const bool down = reply && (reply->keys[code / 8] >> (code % 8)) & 1;
    std::free(reply);
    return down;
}

// One more press of the held key for the application's native event filters,
// exactly as a press from the server comes: each filter decodes it to the
// key's pair and the one whose key it is takes it.
void X11HotKeys::repeat()
{
    if (heldPress.isEmpty() || !keyStillDown()) {
        stopRepeat();
        return;
    }
    if (heldSince.elapsed() < repeatDelay / 2)
        return;   // a tick of an earlier hold, handed on late
    if (repeatTimer->interval() != repeatInterval)
        repeatTimer->start(repeatInterval);
    QByteArray press = heldPress;   // a filter may start another hold meanwhile
    const void *outer = ownRepeat;
    ownRepeat = press.data();
    long result = 0;
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), press.data(), &result);
    ownRepeat = outer;
}

// The press of a grabbed key makes its passive grab an active grab of the
// whole keyboard until the key is let go: every other key event, the text
// typed into the focused window while a device key is held included, would
// come to this program instead. The active grab is let go at once; the
// passive grab stays, so the key's next press comes here again.
void X11HotKeys::releaseKeyboard()
{
    xcb_connection_t *conn = QX11Info::connection();
    if (!conn)
        return;
    xcb_ungrab_keyboard(conn, XCB_CURRENT_TIME);
    xcb_flush(conn);
}

// The grabs are given back as the application ends, not at exit.
using Backend = Overridable<HotKeys, X11HotKeys>;

HotKeys &hotKeys() { return Backend::get(); }
void setHotKeys(HotKeys *keys) { Backend::set(keys); }

} // namespace platform
