#include "platform/x11/xtesttypist.h"
#include "platform/linux/inputmethodpause.h"
#include "platform/overridable.h"
#include "platform/x11/xsession.h"

#include <QDebug>
#include <QHash>
#include <QList>
#include <QVector>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>
#include <poll.h>
#include <cstring>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// After binding characters no wait is needed: the mapping notice comes
// before the keys in every client's events, so the target fetches the new
// keymap before it reads them. What must not happen is a further change
// before it has fetched it (below).
// A binding is moved to another character only once the target has read the
// keys sent on it: it answered a ping sent after them, or (a target that
// does not answer pings) this long after the last of them.
constexpr int kRebindGapMs = 120;
// Between keys while an input method sits between them and the target.
constexpr int kImKeyGapUs = 2000;
// How long an answer to a ping is waited for.
constexpr int kPingTimeoutMs = 150;
// Characters per spare keycode: its plain and its shifted level.
constexpr int kLevels = 2;
// Bindings are removed once nothing was typed for this long.
constexpr int kUnbindIdleMs = 1000;
// The user's keyboard state (locks, layout group, input method) comes back
// once nothing was typed for this long: long enough for the target to have
// read the keys sent in the state made for them.
constexpr int kRestoreIdleMs = 150;
// A key left down this long without a further press or release is let go,
// before the server's auto-repeat (660 ms by default) would repeat it.
constexpr int kMaxHoldMs = 300;

// The function keys F13..F24 arrive as keycodes 191..202 and the device keys
// are grabbed by keycode; binding a character there would fire a hot key.
constexpr int kHotKeycodeFirst = 191;
constexpr int kHotKeycodeLast = 202;

struct Job {
    enum Kind { Text, Down, Up } kind;
    QString text;
    Typist::Key key;
};

} // namespace

class XTestTypist::Worker
{
public:
    Worker() : thread([this] { run(); }) {}

    ~Worker() { finish(); }

    // Types what is queued, gives the keyboard back and ends the thread.
    // Once the X server is gone nothing is waited for: the thread stops at
    // its next look at the connection and ends on its own.
    void finish()
    {
        {
            std::lock_guard<std::mutex> g(lock);
            quit = true;
        }
        wake.notify_all();
        if (!thread.joinable())
            return;
        if (xsession::gone())
            thread.detach();
        else
            thread.join();
    }

    void post(Job job)
    {
        {
            std::lock_guard<std::mutex> g(lock);
            jobs.push_back(std::move(job));
            ++pending;
        }
        wake.notify_all();
    }

    bool waitIdle(int msec)
    {
        std::unique_lock<std::mutex> g(lock);
        return idle.wait_for(g, milliseconds(msec), [this] { return pending == 0; });
    }

    QList<int> spares() const
    {
        std::lock_guard<std::mutex> g(lock);
        return spareCopy;
    }

private:
    struct Binding {
        uint codepoint = 0;      // 0: free
        Clock::time_point lastUse;
    };

    // The keymap as the server has it now: keysym -> (keycode, shift needed).
    struct KeyPlace {
        KeyCode code = 0;
        bool shift = false;
    };

    void run()
    {
        display = xsession::open();
        int ev = 0, err = 0, major = 0, minor = 0;
        if (!display)
            qWarning() << "typist: cannot open the X display; nothing will be typed";
        else if (!XTestQueryExtension(display, &ev, &err, &major, &minor))
            qWarning() << "typist: the X server has no XTEST extension; nothing will be typed";
        else
            usable = true;

        std::unique_lock<std::mutex> g(lock);
        for (;;) {
            if (jobs.empty()) {
                if (quit)
                    break;
                // Idle: let go of held keys and remove bindings when due.
                const auto timeout = nextHousekeeping();
                if (timeout == Clock::time_point::max())
                    wake.wait(g, [this] { return quit || !jobs.empty(); });
                else
                    wake.wait_until(g, timeout, [this] { return quit || !jobs.empty(); });
                if (jobs.empty()) {
                    g.unlock();
                    housekeeping(false);
                    g.lock();
                }
                continue;
            }
            Job job = std::move(jobs.front());
            jobs.pop_front();
            g.unlock();
            if (usable && !xsession::gone())
                perform(job);
            g.lock();
            if (--pending == 0)
                idle.notify_all();
            if (xsession::gone())
                break;   // the session is over: nothing more to type into
        }
        if (xsession::gone()) {
            jobs.clear();
            pending = 0;
            idle.notify_all();
        }
        g.unlock();
        if (usable && !xsession::gone())
            housekeeping(true);
        xsession::close(display);
    }

    Clock::time_point nextHousekeeping() const
    {
        Clock::time_point t = Clock::time_point::max();
        for (auto it = downSince.constBegin(); it != downSince.constEnd(); ++it)
            t = std::min(t, it.value() + milliseconds(kMaxHoldMs));
        if (hasBindings())
            t = std::min(t, lastTyped + milliseconds(kUnbindIdleMs));
        if (stateChanged())
            t = std::min(t, lastTyped + milliseconds(kRestoreIdleMs));
        return t;
    }

    bool hasBindings() const
    {
        for (const Binding &b : bindings)
            if (b.codepoint)
                return true;
        return false;
    }

    // Releases keys held too long; removes the bindings when typing has been
    // idle long enough (or at once when finishing).
    void housekeeping(bool finishing)
    {
        if (!usable || xsession::gone())
            return;
        const auto now = Clock::now();
        if (stateChanged() && (finishing || now - lastTyped >= milliseconds(kRestoreIdleMs)))
            restoreState();
        for (const int k : downSince.keys()) {
            if (finishing || now - downSince.value(k) >= milliseconds(kMaxHoldMs)) {
                XTestFakeKeyEvent(display, KeyCode(k), False, CurrentTime);
                downSince.remove(k);
            }
        }
        if (hasBindings() && (finishing || now - lastTyped >= milliseconds(kUnbindIdleMs))) {
            if (finishing) {
                const auto due = lastTyped + milliseconds(kRebindGapMs);
                if (due > now)
                    std::this_thread::sleep_until(due);
            }
            QVector<int> keys;
            for (int i = 0; i < spareCodes.size(); ++i) {
                if (!bindings[kLevels * i].codepoint && !bindings[kLevels * i + 1].codepoint)
                    continue;
                bindings[kLevels * i].codepoint = 0;
                bindings[kLevels * i + 1].codepoint = 0;
                keys.append(i);
            }
            writeBindings(keys);
        }
        XSync(display, False);
    }

    bool stateChanged() const { return savedLocks || savedGroup >= 0 || im.isPaused(); }

    // The modifier mask that a key with this keysym sets (0 for none).
    unsigned modifierOf(KeySym sym) { return XkbKeysymToModifiers(display, sym); }

    // Makes the keyboard state the one the keymap lookup assumes: no locked
    // modifier but Num Lock (Caps Lock would swap the case of letters), the
    // first layout group, no modifier key held (a Shift the user still holds
    // at the end of a take would shift every key), and no input method
    // between the keys and the target. The locks, the group and the input
    // method come back once typing is idle; a modifier key that the user
    // holds is released for the server and stays so until pressed again (a
    // press made here could never be matched by the user's release).
    void prepareState()
    {
        XkbStateRec st;
        if (XkbGetState(display, XkbUseCoreKbd, &st) == Success) {
            const unsigned numLock = modifierOf(XK_Num_Lock);
            const unsigned locks = st.locked_mods & ~numLock & 0xff;
            if (locks) {
                savedLocks |= locks;
                XkbLockModifiers(display, XkbUseCoreKbd, locks, 0);
            }
            if (st.locked_group != 0) {
                if (savedGroup < 0)
                    savedGroup = st.locked_group;
                XkbLockGroup(display, XkbUseCoreKbd, 0);
            }
            const unsigned heldMask = (ShiftMask | ControlMask | Mod1Mask | Mod4Mask | Mod5Mask) & ~numLock;
            if (st.base_mods & heldMask)
                releaseHeldModifiers(heldMask);
        }
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        im.pause(focus);
    }

    void releaseHeldModifiers(unsigned mask)
    {
        char keys[32];
        XQueryKeymap(display, keys);
        XModifierKeymap *map = XGetModifierMapping(display);
        if (!map)
            return;
        for (int mod = 0; mod < 8; ++mod) {
            if (!(mask & (1u << mod)))
                continue;
            for (int i = 0; i < map->max_keypermod; ++i) {
                const KeyCode code = map->modifiermap[mod * map->max_keypermod + i];
                if (code && (keys[code / 8] >> (code % 8)) & 1 && !downSince.contains(code))
                    XTestFakeKeyEvent(display, code, False, CurrentTime);
            }
        }
        XFreeModifiermap(map);
    }

    void restoreState()
    {
        if (savedLocks)
            XkbLockModifiers(display, XkbUseCoreKbd, savedLocks, savedLocks);
        if (savedGroup >= 0)
            XkbLockGroup(display, XkbUseCoreKbd, unsigned(savedGroup));
        savedLocks = 0;
        savedGroup = -1;
        XSync(display, False);
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        im.resume(focus);
    }

    void perform(const Job &job)
    {
        prepareState();
        switch (job.kind) {
        case Job::Text:
            typeText(job.text);
            break;
        case Job::Down:
            press(keycodeOf(job.key), true);
            break;
        case Job::Up:
            press(keycodeOf(job.key), false);
            break;
        }
        XSync(display, False);
        lastTyped = Clock::now();
    }

    KeyCode keycodeOf(Typist::Key key)
    {
        switch (key) {
        case Typist::KeyBackspace:
            return XKeysymToKeycode(display, XK_BackSpace);
        }
        return 0;
    }

    // Down on a key that is down already is one more press: the key goes up
    // first, so the server sees a fresh press and not an auto-repeat.
    void press(KeyCode code, bool down)
    {
        if (!code)
            return;
        const bool isDown = downSince.contains(code);
        if (down) {
            if (isDown)
                XTestFakeKeyEvent(display, code, False, CurrentTime);
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            downSince.insert(code, Clock::now());
        } else if (isDown) {
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            downSince.remove(code);
        }
    }

    static KeySym keysymOf(uint cp)
    {
        if (cp == '\n' || cp == '\r')
            return XK_Return;
        if (cp == '\t')
            return XK_Tab;
        if (cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0))
            return NoSymbol;
        if (cp <= 0xff)
            return cp;   // Latin-1 keysyms are the code points
        return 0x01000000 | cp;
    }

    // Do the spare keycodes still hold what this typist put there? Another
    // program that loads a keymap (a layout switch, setxkbmap) replaces them.
    bool sparesAsLeft(const KeySym *syms, int minCode, int per) const
    {
        for (int i = 0; i < spareCodes.size(); ++i) {
            KeySym want[kLevels];
            levelsOf(i, want);
            const KeySym *row = syms + (spareCodes[i] - minCode) * per;
            if (want[0] != NoSymbol) {
                // Bound: its two levels (the core map repeats them in the
                // columns of the other groups).
                for (int level = 0; level < kLevels && level < per; ++level)
                    if (row[level] != want[level])
                        return false;
            } else {
                for (int column = 0; column < per; ++column)
                    if (row[column] != NoSymbol)
                        return false;
            }
        }
        return true;
    }

    void readKeymap()
    {
        places.clear();
        int minCode = 0, maxCode = 0, per = 0;
        XDisplayKeycodes(display, &minCode, &maxCode);
        KeySym *syms = XGetKeyboardMapping(display, KeyCode(minCode), maxCode - minCode + 1, &per);
        if (!syms)
            return;
        if (sparesKnown && !sparesAsLeft(syms, minCode, per)) {
            // A new keymap: its spare keycodes are found anew, and what was
            // bound is gone.
            sparesKnown = false;
            spareCodes.clear();
            bindings.clear();
        }
        const bool findSpares = !sparesKnown;
        for (int code = minCode; code <= maxCode; ++code) {
            const KeySym *row = syms + (code - minCode) * per;
            bool empty = true;
            for (int i = 0; i < per; ++i)
                empty = empty && row[i] == NoSymbol;
            if (findSpares && empty && code > minCode
                && (code < kHotKeycodeFirst || code > kHotKeycodeLast))
                spareCodes.append(KeyCode(code));
            if (spareCodes.contains(KeyCode(code)))
                continue;   // our own bindings are looked up in `bindings`
            for (int level = 0; level < 2 && level < per; ++level) {
                const KeySym s = row[level];
                if (s != NoSymbol && !places.contains(s))
                    places.insert(s, {KeyCode(code), level == 1});
            }
        }
        XFree(syms);
        if (findSpares) {
            sparesKnown = true;
            bindings = QVector<Binding>(spareCodes.size() * kLevels);
            QList<int> copy;
            for (KeyCode c : spareCodes)
                copy.append(c);
            std::lock_guard<std::mutex> g(lock);
            spareCopy = copy;
        }
        shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    }

    int bindingOf(uint cp) const
    {
        for (int i = 0; i < bindings.size(); ++i)
            if (bindings[i].codepoint == cp)
                return i;
        return -1;
    }

    // The keysyms of a spare keycode's two levels. A level without a
    // character of its own repeats the other one, so that the key gives its
    // character with and without Shift; a key without characters has none.
    void levelsOf(int key, KeySym syms[kLevels]) const
    {
        const uint plain = bindings[kLevels * key].codepoint;
        const uint shifted = bindings[kLevels * key + 1].codepoint;
        syms[0] = plain || shifted ? keysymOf(plain ? plain : shifted) : NoSymbol;
        syms[1] = plain || shifted ? keysymOf(shifted ? shifted : plain) : NoSymbol;
    }

    // Puts the bindings of these spare keycodes into the keymap in one
    // change: one mapping notice, however many keys, where every notice
    // makes each client fetch the whole keymap again (and the next batch can
    // follow as soon as the target has read the one notice). The keys
    // between them go back as they are. Without XKB, one core change per key.
    void writeBindings(const QVector<int> &keys)
    {
        if (keys.isEmpty())
            return;
        if (!writeBindingsXkb(keys)) {
            for (const int key : keys) {
                KeySym syms[kLevels];
                levelsOf(key, syms);
                XChangeKeyboardMapping(display, spareCodes[key], kLevels, syms, 1);
            }
        }
    }

    bool writeBindingsXkb(const QVector<int> &keys)
    {
        if (!xkbUsable)
            return false;
        XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
        if (!xkb) {
            xkbUsable = false;
            return false;
        }
        XkbMapChangesRec changes;
        std::memset(&changes, 0, sizeof changes);
        int first = 255, last = 0;
        bool ok = true;
        for (const int key : keys) {
            const KeyCode code = spareCodes[key];
            KeySym syms[kLevels];
            levelsOf(key, syms);
            first = std::min(first, int(code));
            last = std::max(last, int(code));
            if (syms[0] == NoSymbol) {
                // No group at all: the key has no symbols, as before.
                XkbResizeKeySyms(xkb, code, 0);
                XkbSymMapPtr map = &xkb->map->key_sym_map[code];
                map->group_info = XkbSetNumGroups(map->group_info, 0);
                map->width = 0;
                continue;
            }
            int types[XkbNumKbdGroups] = {XkbTwoLevelIndex, XkbTwoLevelIndex, XkbTwoLevelIndex,
                                          XkbTwoLevelIndex};
            ok = ok && XkbChangeTypesOfKey(xkb, code, 1, XkbGroup1Mask, types, &changes) == Success;
            KeySym *out = ok ? XkbResizeKeySyms(xkb, code, kLevels) : nullptr;
            ok = ok && out;
            if (ok) {
                out[0] = syms[0];
                out[1] = syms[1];
            }
        }
        if (ok) {
            changes.changed = (changes.changed & ~XkbKeyTypesMask) | XkbKeySymsMask;
            changes.first_key_sym = KeyCode(first);
            changes.num_key_syms = KeyCode(last - first + 1);
            ok = XkbChangeMap(display, xkb, &changes);
        }
        XkbFreeKeyboard(xkb, 0, True);
        if (!ok)
            xkbUsable = false;
        return ok;
    }

    // The focused window's top level if it answers _NET_WM_PING.
    Window pingableFocus()
    {
        Window w = None;
        int revert = 0;
        XGetInputFocus(display, &w, &revert);
        const Window root = DefaultRootWindow(display);
        for (int depth = 0; w != None && w != PointerRoot && w != root && depth < 16; ++depth) {
            Atom *protocols = nullptr;
            int n = 0;
            if (XGetWMProtocols(display, w, &protocols, &n)) {
                bool pings = false;
                for (int i = 0; i < n; ++i)
                    pings = pings || protocols[i] == netWmPing;
                XFree(protocols);
                if (pings)
                    return w;
            }
            Window rootReturn = None, parent = None, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, w, &rootReturn, &parent, &children, &count))
                return None;
            if (children)
                XFree(children);
            w = parent;
        }
        return None;
    }

    // Pings the window with the keyboard focus and waits for its answer: a
    // client answers in the order of its events, so by then it has handled
    // every key and mapping notice sent before the ping. False when there is
    // nothing to ping or no answer comes soon.
    bool pingTarget()
    {
        if (!pingReady) {
            pingReady = true;
            wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
            netWmPing = XInternAtom(display, "_NET_WM_PING", False);
        }
        const Window target = pingableFocus();
        if (target == None)
            return false;
        // The answer goes to the root window, to those who listen there:
        // this connection listens only while it waits.
        const Window root = DefaultRootWindow(display);
        XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
        const bool answered = awaitPong(target);
        XSelectInput(display, root, NoEventMask);
        XSync(display, False);
        while (XPending(display)) {
            XEvent rest;
            XNextEvent(display, &rest);
        }
        return answered;
    }

    bool awaitPong(Window target)
    {
        const unsigned long id = ++pingSerial;
        XEvent ping;
        std::memset(&ping, 0, sizeof ping);
        ping.xclient.type = ClientMessage;
        ping.xclient.window = target;
        ping.xclient.message_type = wmProtocols;
        ping.xclient.format = 32;
        ping.xclient.data.l[0] = long(netWmPing);
        ping.xclient.data.l[1] = long(id);
        ping.xclient.data.l[2] = long(target);
        XSendEvent(display, target, False, NoEventMask, &ping);
        XFlush(display);
        const auto deadline = Clock::now() + milliseconds(kPingTimeoutMs);
        const int fd = ConnectionNumber(display);
        while (Clock::now() < deadline) {
            while (XPending(display)) {
                XEvent ev;
                XNextEvent(display, &ev);
                if (ev.type == ClientMessage && ev.xclient.message_type == wmProtocols
                    && Atom(ev.xclient.data.l[0]) == netWmPing && (unsigned long)ev.xclient.data.l[1] == id)
                    return true;
            }
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, int(std::max<long long>(1, left)));
        }
        return false;
    }

    // Binds the characters of `need` (none bound yet) to spare keycodes;
    // `inUse` are bindings the current piece of text relies on.
    void bind(const QVector<uint> &need, QVector<bool> &inUse)
    {
        bool targetCaughtUp = false;
        // Each keycode is written once for the whole batch, after all of its
        // levels are assigned: every write is a mapping notice that each
        // client answers by fetching the whole keymap again.
        QVector<int> dirty;
        for (const uint cp : need) {
            int slot = -1;
            for (int i = 0; i < bindings.size() && slot < 0; ++i)
                if (!bindings[i].codepoint)
                    slot = i;
            if (slot < 0) {
                for (int i = 0; i < bindings.size(); ++i)
                    if (!inUse[i] && (slot < 0 || bindings[i].lastUse < bindings[slot].lastUse))
                        slot = i;
            }
            if (slot < 0)
                break;   // cannot happen: the caller splits the text to fit
            const auto due = bindings[slot].lastUse + milliseconds(kRebindGapMs);
            if (bindings[slot].codepoint && due > Clock::now() && !targetCaughtUp) {
                // Keys sent on it may be unread: once the target answers a
                // ping sent after them, it has read them (and the mapping
                // notice before them); a target that does not answer pings
                // gets the time instead.
                XSync(display, False);
                targetCaughtUp = pingTarget();
                if (!targetCaughtUp)
                    std::this_thread::sleep_until(due);
            }
            bindings[slot].codepoint = cp;
            if (!dirty.contains(slot / kLevels))
                dirty.append(slot / kLevels);
            inUse[slot] = true;
        }
        writeBindings(dirty);
        if (!dirty.isEmpty())
            XSync(display, False);
    }

    void tap(KeyCode code, bool shift)
    {
        if (shift && shiftCode)
            XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shift && shiftCode)
            XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    }

    void typeText(const QString &text)
    {
        const QVector<uint> cps = text.toUcs4();
        if (cps.isEmpty())
            return;
        readKeymap();
        int pos = 0;
        while (pos < cps.size()) {
            // The longest piece whose characters without a key fit on the
            // bindings together: those it finds bound keep their binding, and
            // the new ones need as many others.
            QVector<bool> inUse(bindings.size(), false);
            QVector<uint> need;
            int held = 0;
            int end = pos;
            for (; end < cps.size(); ++end) {
                const uint cp = cps[end];
                const KeySym s = keysymOf(cp);
                if (s == NoSymbol || places.contains(s))
                    continue;
                const int b = bindingOf(cp);
                if (b >= 0 && inUse[b])
                    continue;
                if (b < 0 && need.contains(cp))
                    continue;
                if (held + need.size() + 1 > bindings.size())
                    break;
                if (b >= 0) {
                    inUse[b] = true;
                    ++held;
                } else {
                    need.append(cp);
                }
            }
            if (end == pos) {
                // No spare keycode at all: this character cannot be typed.
                qWarning() << "typist: no free keycode for U+" + QString::number(cps[pos], 16).toUpper();
                ++pos;
                continue;
            }
            bind(need, inUse);
            for (; pos < end; ++pos) {
                if (xsession::gone())
                    return;
                const uint cp = cps[pos];
                const KeySym s = keysymOf(cp);
                if (s == NoSymbol)
                    continue;
                const auto place = places.constFind(s);
                if (place != places.constEnd()) {
                    tap(place->code, place->shift);
                } else {
                    const int b = bindingOf(cp);
                    if (b < 0) {
                        qWarning() << "typist: U+" + QString::number(cp, 16).toUpper() + " was not bound";
                        continue;
                    }
                    tap(spareCodes[b / kLevels], b % kLevels == 1);
                    bindings[b].lastUse = Clock::now();
                }
                XFlush(display);
                if (im.isPaused()) {
                    // The input method's client library still hands every
                    // key to the input method and back, and keys that come
                    // faster than those round trips can overtake each other.
                    XSync(display, False);
                    std::this_thread::sleep_for(std::chrono::microseconds(kImKeyGapUs));
                }
            }
        }
        lastTyped = Clock::now();
    }

    mutable std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    int pending = 0;
    bool quit = false;
    QList<int> spareCopy;

    // Worker thread only.
    Display *display = nullptr;
    bool usable = false;
    bool xkbUsable = true;   // bindings go in as one XKB map change
    bool pingReady = false;
    Atom wmProtocols = None;
    Atom netWmPing = None;
    unsigned long pingSerial = 0;
    bool sparesKnown = false;
    QVector<KeyCode> spareCodes;
    QVector<Binding> bindings;
    QHash<KeySym, KeyPlace> places;
    KeyCode shiftCode = 0;
    QHash<int, Clock::time_point> downSince;
    Clock::time_point lastTyped;
    unsigned savedLocks = 0;    // locked modifiers taken off for typing
    int savedGroup = -1;        // the locked group before typing; -1: untouched
    InputMethodPause im;

    std::thread thread;   // last: starts after every member above exists
};

XTestTypist::XTestTypist() : worker(new Worker) {}

XTestTypist::~XTestTypist()
{
    worker.reset();
    xsession::close(static_cast<Display *>(queryDisplay));
}

void XTestTypist::finish() { worker->finish(); }

bool XTestTypist::hasFocusTarget()
{
    std::lock_guard<std::mutex> g(queryLock);
    if (!queryOpened) {
        queryOpened = true;
        queryDisplay = xsession::open();
    }
    if (!queryDisplay || xsession::gone())
        return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(static_cast<Display *>(queryDisplay), &focus, &revert);
    return focus != None;
}

void XTestTypist::typeText(const QString &text) { worker->post({Job::Text, text, KeyBackspace}); }
void XTestTypist::keyDown(Key key) { worker->post({Job::Down, QString(), key}); }
void XTestTypist::keyUp(Key key) { worker->post({Job::Up, QString(), key}); }
bool XTestTypist::waitIdle(int msec) { return worker->waitIdle(msec); }
QList<int> XTestTypist::spareKeycodes() const { return worker->spares(); }

// finish() gives the keyboard back before the application ends.
using Backend = Overridable<Typist, XTestTypist>;

Typist &typist() { return Backend::get(); }
void setTypist(Typist *t) { Backend::set(t); }

} // namespace platform
