#include "tests/support/xwindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <memory>

namespace xwindows {

namespace {

struct DisplayCloser {
    void operator()(Display *d) const
    {
        if (d)
            XCloseDisplay(d);
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

bool matches(Display *d, Window w, const QString &wmClass, const QSize &size, QRect *found)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width != size.width()
        || a.height != size.height())
        return false;
    XClassHint hint;
    if (!XGetClassHint(d, w, &hint))
        return false;
    const QString names = QString::fromLocal8Bit(hint.res_name) + QLatin1Char(' ') + QString::fromLocal8Bit(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (!names.contains(wmClass, Qt::CaseInsensitive))
        return false;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    *found = QRect(x, y, a.width, a.height);
    return true;
}

bool search(Display *d, Window w, const QString &wmClass, const QSize &size, QRect *found)
{
    if (matches(d, w, wmClass, size, found))
        return true;
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return false;
    bool hit = false;
    for (unsigned int i = 0; i < n && !hit; ++i)
        hit = search(d, children[i], wmClass, size, found);
    if (children)
        XFree(children);
    return hit;
}

} // namespace

QRect find(const QString &wmClass, const QSize &size)
{
    DisplayPtr d(XOpenDisplay(nullptr));
    QRect found;
    if (d)
        search(d.get(), DefaultRootWindow(d.get()), wmClass, size, &found);
    return found;
}

void click(const QPoint &rootPos)
{
    DisplayPtr d(XOpenDisplay(nullptr));
    if (!d)
        return;
    XTestFakeMotionEvent(d.get(), -1, rootPos.x(), rootPos.y(), CurrentTime);
    XSync(d.get(), False);
    XTestFakeButtonEvent(d.get(), 1, True, CurrentTime);
    XTestFakeButtonEvent(d.get(), 1, False, CurrentTime);
    XSync(d.get(), False);
}

void typeText(const QString &text)
{
    DisplayPtr d(XOpenDisplay(nullptr));
    if (!d)
        return;
    for (const QChar c : text) {
        KeySym sym = NoSymbol;
        switch (c.unicode()) {
        case ' ': sym = XK_space; break;
        case '/': sym = XK_slash; break;
        case '.': sym = XK_period; break;
        case '_': sym = XK_underscore; break;
        case '-': sym = XK_minus; break;
        default: sym = XStringToKeysym(QString(c).toLatin1().constData()); break;
        }
        const KeyCode code = XKeysymToKeycode(d.get(), sym);
        if (!code)
            continue;
        XTestFakeKeyEvent(d.get(), code, True, CurrentTime);
        XTestFakeKeyEvent(d.get(), code, False, CurrentTime);
        XSync(d.get(), False);
    }
}

} // namespace xwindows
