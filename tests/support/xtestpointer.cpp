#include "tests/support/xtestpointer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XTestPointer::XTestPointer() : dpy(XOpenDisplay(nullptr)) {}

XTestPointer::~XTestPointer()
{
    if (dpy)
        XCloseDisplay(dpy);
}

// Lets the server and the programs on it take each event in turn: a target
// sees a press only after the move that brought the pointer there.
void XTestPointer::settle()
{
    XSync(dpy, False);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void XTestPointer::moveTo(QPoint p)
{
    XTestFakeMotionEvent(dpy, -1, p.x(), p.y(), CurrentTime);
    settle();
}

void XTestPointer::press(int button)
{
    XTestFakeButtonEvent(dpy, unsigned(button), True, CurrentTime);
    settle();
}

void XTestPointer::release(int button)
{
    XTestFakeButtonEvent(dpy, unsigned(button), False, CurrentTime);
    settle();
}

void XTestPointer::click(int button)
{
    press(button);
    release(button);
}

void XTestPointer::drag(QPoint from, QPoint to, int steps)
{
    moveTo(from);
    press();
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps);
    release();
}
