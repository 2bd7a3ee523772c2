#include "tests/support/owndesktop.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

namespace {

bool waitUntil(const std::function<bool()> &ok, int msec)
{
    QElapsedTimer t;
    t.start();
    while (!ok()) {
        if (t.elapsed() > msec)
            return false;
        QTest::qWait(50);
    }
    return true;
}

bool viewableOfSize(Display *d, Window w, int width, int height, int depth)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return false;
    if (a.width == width && a.height == height)
        return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (depth > 3 || !XQueryTree(d, w, &root, &parent, &children, &n))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < n && !found; ++i)
        found = viewableOfSize(d, children[i], width, height, depth + 1);
    if (children)
        XFree(children);
    return found;
}

} // namespace

OwnDesktop::~OwnDesktop()
{
    killServer();
}

bool OwnDesktop::start(bool withTray)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    xvfb.setProgram(QStringLiteral("Xvfb"));
    xvfb.setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-noreset")});
    xvfb.setStandardOutputFile(QProcess::nullDevice());
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    xvfb.start();
    ::close(fds[1]);
    char buf[16] = {};
    const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    if (n <= 0)
        return false;
    name = QStringLiteral(":") + QString::fromLatin1(buf, int(n)).trimmed();

    wm.setProcessEnvironment(environment());
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!keys())
        return false;
    // A manager announces itself through _NET_SUPPORTING_WM_CHECK on the root.
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    const bool managed = waitUntil(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char *data = nullptr;
            XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, AnyPropertyType, &type, &format,
                               &items, &after, &data);
            if (data)
                XFree(data);
            return items > 0;
        },
        10000);
    return managed && (!withTray || startTray());
}

QProcessEnvironment OwnDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), name);
    env.remove(QStringLiteral("XAUTHORITY"));
    return env;
}

bool OwnDesktop::startTray()
{
    tray.setProcessEnvironment(environment());
    tray.start(QStringLiteral(FAKETRAY_BINARY), QStringList());
    QByteArray said;
    waitUntil(
        [&] {
            said += tray.readAllStandardOutput();
            return said.contains("faketray ready") || tray.state() == QProcess::NotRunning;
        },
        10000);
    // An icon may have docked at once.
    docked += said.count("faketray docked");
    return tray.state() == QProcess::Running;
}

int OwnDesktop::dockedIcons()
{
    if (tray.state() == QProcess::Running)
        docked += tray.readAllStandardOutput().count("faketray docked");
    return docked;
}

Display *OwnDesktop::keys()
{
    if (!dpy && !name.isEmpty())
        dpy = XOpenDisplay(name.toLatin1().constData());
    return dpy;
}

void OwnDesktop::press(int keycode)
{
    if (keys()) {
        XTestFakeKeyEvent(dpy, unsigned(keycode), True, CurrentTime);
        XFlush(dpy);
    }
}

void OwnDesktop::release(int keycode)
{
    if (keys()) {
        XTestFakeKeyEvent(dpy, unsigned(keycode), False, CurrentTime);
        XFlush(dpy);
    }
}

bool OwnDesktop::hasViewableWindow(int width, int height)
{
    return keys() && viewableOfSize(dpy, DefaultRootWindow(dpy), width, height, 0);
}

void OwnDesktop::killServer()
{
    if (dpy) {
        XCloseDisplay(dpy);
        dpy = nullptr;
    }
    for (QProcess *p : {&xvfb, &tray, &wm}) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}
