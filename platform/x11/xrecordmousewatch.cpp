#include "platform/x11/xrecordmousewatch.h"
#include "platform/overridable.h"
#include "platform/x11/xsession.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <cstring>
#include <poll.h>

namespace platform {

namespace {

Display *dpy(void *d) { return static_cast<Display *>(d); }

void recordCallback(XPointer closure, XRecordInterceptData *d)
{
    auto *watch = reinterpret_cast<XRecordMouseWatch *>(closure);
    if (d->category == XRecordStartOfData)
        watch->recording = true;
    else if (d->category == XRecordFromServer && d->data_len > 0)
        watch->deliver(d->data, int(d->data_len) * 4);
    XRecordFreeData(d);
}

// Waits until the server tells that recording has begun, so that nothing the
// user does after install() returns is missed.
bool waitForStart(Display *rec, const bool &recording)
{
    QElapsedTimer t;
    t.start();
    while (!recording && t.elapsed() < 2000) {
        pollfd p{ConnectionNumber(rec), POLLIN, 0};
        ::poll(&p, 1, 50);
        XRecordProcessReplies(rec);
    }
    return recording;
}

// The watch needs an X display of its own; under another platform plugin
// (offscreen tests) there is none to watch.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

} // namespace

XRecordMouseWatch::~XRecordMouseWatch() { remove(); }

bool XRecordMouseWatch::install(Callback cb)
{
    remove();
    if (!onX11())
        return false;
    Display *ctl = xsession::open();
    Display *rec = ctl ? xsession::open() : nullptr;
    int major = 0, minor = 0;
    if (!ctl || !rec || !XRecordQueryVersion(ctl, &major, &minor)) {
        qWarning() << "mouse watch: no display with the RECORD extension";
        xsession::close(rec);
        xsession::close(ctl);
        return false;
    }
    XRecordRange *range = XRecordAllocRange();
    range->device_events.first = ButtonPress;
    range->device_events.last = MotionNotify;
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext ctx = XRecordCreateContext(ctl, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(ctl, False);
    // Enabling may already take the server's "start of data" answer in.
    recording = false;
    if (!ctx || !XRecordEnableContextAsync(rec, ctx, recordCallback, reinterpret_cast<XPointer>(this))) {
        qWarning() << "mouse watch: the record context cannot be enabled";
        if (ctx && !xsession::gone())
            XRecordFreeContext(ctl, ctx);
        xsession::close(rec);
        xsession::close(ctl);
        return false;
    }
    control = ctl;
    data = rec;
    context = ctx;
    if (!waitForStart(rec, recording))
        qWarning() << "mouse watch: recording has not begun yet";
    callback = std::move(cb);
    notifier = new QSocketNotifier(ConnectionNumber(rec), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [this] {
        if (data && !xsession::gone())
            XRecordProcessReplies(dpy(data));
        if (xsession::gone())
            remove();
    });
    return true;
}

void XRecordMouseWatch::remove()
{
    if (!context)
        return;
    if (xsession::gone()) {
        // The server is gone: the connections are let go without another
        // word to it. This may run inside the notifier's own signal.
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
        data = nullptr;
        control = nullptr;
        context = 0;
        callback = nullptr;
        return;
    }
    delete notifier;
    notifier = nullptr;
    XRecordDisableContext(dpy(control), context);
    XRecordFreeContext(dpy(control), context);
    XSync(dpy(control), False);
    xsession::close(dpy(data));
    xsession::close(dpy(control));
    data = nullptr;
    control = nullptr;
    context = 0;
    callback = nullptr;
}

void XRecordMouseWatch::deliver(const unsigned char *event, int length)
{
    // A core device event: type, detail, sequence, time, root, event, child,
    // root x, root y, ...
    if (length < 24 || !callback)
        return;
    const int type = event[0] & 0x7f;
    const int button = event[1];
    quint32 time = 0;
    qint16 x = 0, y = 0;
    std::memcpy(&time, event + 4, 4);
    std::memcpy(&x, event + 20, 2);
    std::memcpy(&y, event + 22, 2);
    const QPoint pos(x, y);
    switch (type) {
    case ButtonPress:
        if (button == Button1)
            callback(LeftDown, pos, time);
        break;
    case ButtonRelease:
        if (button == Button1)
            callback(LeftUp, pos, time);
        break;
    case MotionNotify:
        callback(Move, pos, time);
        break;
    default:
        break;
    }
}

using Backend = Overridable<MouseWatch, XRecordMouseWatch>;

MouseWatch &mouseWatch() { return Backend::get(); }
void setMouseWatch(MouseWatch *w) { Backend::set(w); }

} // namespace platform
