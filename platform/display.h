#pragma once
#include <QString>

namespace platform {

// The application runs in an X11 session. Empty when $DISPLAY names an X
// server that accepts this process; else one line for the user that says
// what is missing (DISPLAY not set, or the display cannot be reached).
// Called before the application object exists.
QString x11SessionProblem();

} // namespace platform
