#pragma once

typedef struct _XDisplay Display;

namespace platform {
namespace xsession {

// The one place that decides what a broken X connection means. Xlib's own
// answer is exit() on whichever thread noticed, which runs the process's
// exit handlers there while other threads are still inside Xlib. Here a
// broken connection only marks the server as gone and asks the GUI thread to
// end the application; the Xlib call that noticed returns with an error, and
// the connection's user stops (a worker thread ends its loop).

// XOpenDisplay(nullptr) with the connection watch; nullptr when there is no display.
Display *open();
// Closes a connection of open(); once the server is gone it is only let go
// (closing a broken connection talks to the server).
void close(Display *display);
// The server is gone (platform::xServerGone()).
bool gone();
// Qt's own connection can still be used.
bool qtConnectionUsable();
// Puts the watch on Xlib and on Qt's connection; done by open() and
// endWithSession(), harmless when repeated.
void install();

} // namespace xsession
} // namespace platform
