#pragma once
#include "platform/typist.h"

#include <memory>
#include <mutex>

namespace platform {

// Types through the XTest extension on connections of its own: a worker
// thread sends the key events, so neither the caller nor the process that
// owns the target window is ever blocked by the waits below.
//
// Characters that have a key in the current layout are tapped on it (with
// Shift where the layout needs it). Every other character (CJK, kana, emoji,
// accented letters the layout lacks) is bound for a while to a level (plain or
// shifted) of a spare keycode (one without any keysym) as the Unicode keysym
// 0x01000000 | code point, and the bindings are removed again once typing has
// been idle for a while.
//
// Whatever state the user left the keyboard in, the text arrives as it is:
// Caps Lock (any lock but Num Lock) and a locked second layout group are
// undone for the keys and locked again once typing is idle; modifier keys
// still held are let go; an active fcitx5 input method is switched to
// direct input for the typing and back on afterwards, an IBus engine that
// composes (pinyin) gives way to the plain US keyboard engine meanwhile.
//
// A target decodes a key with the keymap it fetches when it handles the
// mapping notice, not with the one in force when the key was sent, so a spare
// keycode is never rebound while keys sent on it may still be unread: the
// bindings are kept across texts, a new character takes an unused binding
// first, and the least recently used one only once the target has caught
// up. Characters are bound in batches, as many as the spare keycodes hold,
// with one keymap change for the whole batch; before the next batch rebinds
// keycodes the target is pinged (_NET_WM_PING, answered in the order of its
// events), and a target that does not answer gets a fixed pause instead.
// A keymap loaded by someone else meanwhile (a layout switch) is noticed at
// the next text, and its spare keycodes are found anew.
class XTestTypist : public Typist
{
public:
    XTestTypist();
    ~XTestTypist() override;

    bool hasFocusTarget() override;
    void typeText(const QString &text) override;
    void keyDown(Key key) override;
    void keyUp(Key key) override;
    bool waitIdle(int msec) override;
    void finish() override;

    // Keycodes this typist may bind characters to (empty before the first
    // text that needed one, or without a display).
    QList<int> spareKeycodes() const;

    class Worker;

private:
    std::unique_ptr<Worker> worker;
    std::mutex queryLock;
    void *queryDisplay = nullptr;   // Display* for focus queries, caller's thread
    bool queryOpened = false;
};

} // namespace platform
