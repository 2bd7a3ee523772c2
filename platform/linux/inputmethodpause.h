#pragma once
#include <QString>

class QDBusConnection;

namespace platform {

// An input method active in the target turns typed letters into candidates.
// While typing it is switched to direct input, and switched on again
// afterwards, in the same window, only when it had been on: fcitx5 through
// its controller on the session bus; IBus by making a plain keyboard engine
// the global engine and giving the user's engine back after. The calls block
// (up to 2 s each): the typist makes them on its own thread.
class InputMethodPause
{
public:
    // Switches an input method that is on to direct input. `focus`: the
    // window with the keyboard focus now.
    void pause(unsigned long focus);

    // `focus`: the window with the keyboard focus now. A user who went on to
    // another window meanwhile does not get the input method switched on
    // there.
    void resume(unsigned long focus);

    bool isPaused() const { return paused != Off; }

private:
    enum Kind { Off, Fcitx, Ibus };

    bool pauseIbus();
    QDBusConnection ibusBus();

    Kind paused = Off;
    unsigned long pausedFocus = 0;
    QString ibusSaved;       // the user's engine while ours is in
    QString ibusConnected;   // the address the IBus connection is made to
};

} // namespace platform
