#pragma once
#include <QString>

namespace platform {

// Typing into whatever window of another program has the keyboard focus, as
// if the user typed it. Calls return at once: the backend types in the
// background, strictly in the order of the calls, so a run of Backspaces and
// the text after it arrive as queued.
class Typist
{
public:
    // The keys that are pressed and released on their own.
    enum Key { KeyBackspace };

    virtual ~Typist() = default;

    // Is there a window with the keyboard focus to type into?
    virtual bool hasFocusTarget() = 0;

    // Types the text into the focused window, one character per code point
    // (a character outside the Basic Multilingual Plane is one character),
    // whether or not the keyboard layout has a key for it.
    virtual void typeText(const QString &text) = 0;

    // Presses / releases a key. A press of a key that is already down counts
    // as one more press of it (each press takes effect once).
    virtual void keyDown(Key key) = 0;
    virtual void keyUp(Key key) = 0;

    // Waits until everything asked for has been sent to the display; false
    // when the time ran out. For a clean exit, benchmarks and tests.
    virtual bool waitIdle(int msec) = 0;

    // Ends typing before the application ends: what is queued is typed and
    // the keyboard is given back as it was; nothing is typed afterwards. Once
    // the X server is gone, nothing is waited for.
    virtual void finish() {}
};

// The typist in use: the X11 backend unless a test installed another.
Typist &typist();
// Installs a typist (not owned); nullptr restores the X11 backend.
void setTypist(Typist *t);

} // namespace platform
