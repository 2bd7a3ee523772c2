#include "platform/display.h"

#include <QtGlobal>

#include <X11/Xlib.h>

namespace platform {

QString x11SessionProblem()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("ambertide needs an X11 session: DISPLAY is not set");
    Display *connection = XOpenDisplay(nullptr);
    if (!connection)
        return QStringLiteral("ambertide needs an X11 session: DISPLAY \"%1\" cannot be reached").arg(display);
    XCloseDisplay(connection);
    return QString();
}

} // namespace platform
