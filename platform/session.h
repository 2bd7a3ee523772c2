#pragma once
#include <functional>

namespace platform {

// The end of the user's session as the application meets it: its X server
// goes away (the user logs out, the display manager restarts), or the
// session manager asks it to end (SIGTERM, SIGHUP).
//
// Installs the watch; `end` runs once, on the GUI thread, for whichever comes
// first, and should do what the user's Exit does. Call it once, after the
// QApplication exists. When the X server is gone and the process has not
// ended a moment later (something still waits on what can no longer
// answer), it is ended without further clean-up.
void endWithSession(std::function<void()> end);

// The X server is gone: no X call may be made any more.
bool xServerGone();

} // namespace platform
