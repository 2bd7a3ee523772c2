#pragma once
#include <QPoint>

#include <functional>

namespace platform {

// A passive, system-wide watch of the left mouse button and of pointer moves:
// it sees what every program's windows receive, takes nothing away from them
// and changes nothing.
class MouseWatch
{
public:
    enum Event { LeftDown, Move, LeftUp };
    // The event, the pointer's screen position and the window system's time
    // of the event in milliseconds (the clock selection changes are told in).
    using Callback = std::function<void(Event event, QPoint pos, unsigned long time)>;

    virtual ~MouseWatch() = default;

    // Starts delivering events to cb (on the GUI thread, through the event
    // loop). False when the watch cannot be had (no display, the extension
    // missing); an installed watch is replaced.
    virtual bool install(Callback cb) = 0;
    // Stops the watch; nothing is delivered afterwards. Harmless when off.
    virtual void remove() = 0;
    virtual bool isInstalled() const = 0;
};

// The watch in use: the X11 backend unless a test installed another.
MouseWatch &mouseWatch();
// Installs a watch (not owned); nullptr restores the X11 backend.
void setMouseWatch(MouseWatch *w);

} // namespace platform
