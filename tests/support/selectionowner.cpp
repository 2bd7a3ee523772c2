#include "tests/support/selectionowner.h"

#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

SelectionOwner::SelectionOwner() : dpy(XOpenDisplay(nullptr))
{
    if (!dpy)
        return;
    window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(dpy, window, PropertyChangeMask);
    XFlush(dpy);
    notifier = new QSocketNotifier(ConnectionNumber(dpy), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [this] { serve(); });
}

SelectionOwner::~SelectionOwner()
{
    delete notifier;
    if (dpy) {
        XDestroyWindow(dpy, window);
        XCloseDisplay(dpy);
    }
}

unsigned long SelectionOwner::take()
{
    // A property change tells the server's time now.
    XChangeProperty(dpy, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>("owner"), 5);
    XEvent ev;
    XWindowEvent(dpy, window, PropertyChangeMask, &ev);
    const Time now = ev.xproperty.time;
    XSetSelectionOwner(dpy, XA_PRIMARY, window, now);
    XSync(dpy, False);
    return now;
}

void SelectionOwner::serve()
{
    while (dpy && XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != SelectionRequest || !answering)
            continue;
        if (answerDelayMs > 0) {
            auto *copy = new XEvent(ev);
            QTimer::singleShot(answerDelayMs, notifier, [this, copy] {
                answer(copy);
                delete copy;
                serve();
            });
        } else {
            answer(&ev);
        }
    }
}

void SelectionOwner::answer(void *request)
{
    const XSelectionRequestEvent &req = static_cast<XEvent *>(request)->xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = req.requestor;
    reply.xselection.selection = req.selection;
    reply.xselection.target = req.target;
    reply.xselection.time = req.time;
    reply.xselection.property = None;
    const Atom mine = XInternAtom(dpy, type.constData(), False);
    if (req.target == mine) {
        XChangeProperty(dpy, req.requestor, req.property, mine, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(data.constData()), data.size());
        reply.xselection.property = req.property;
    }
    XSendEvent(dpy, req.requestor, False, 0, &reply);
    XFlush(dpy);
}
