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
// answer), it is ended without further clean-up. This also holds when Qt's
// own connection notices first (Qt then ends the process itself).
//
// From then on the process ends for good on every way out: see
// quitApplication.
void endWithSession(std::function<void()> end);

// Every way out of the application ends here: Exit, the end of the session,
// the start of the installer, the confirmed power-off. What whenEnding set
// runs first (once); then the event loop is asked to quit. Once
// endWithSession is in place, the process is also ended, without further
// clean-up, when it is still there 1.5 s later: its clean-up may wait on
// what does not answer (Qt waits for every host look-up under way, and a
// resolver may never answer). GUI thread.
void quitApplication();

// `ending` runs once, on the GUI thread, the moment the application starts
// to end: by quitApplication, or when Qt's own X connection broke.
void whenEnding(std::function<void()> ending);

// The X server is gone: no X call may be made any more.
bool xServerGone();

} // namespace platform
