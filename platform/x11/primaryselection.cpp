#include "platform/x11/primaryselection.h"
#include "platform/overridable.h"
#include "platform/x11/xsession.h"

#include <QDebug>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextCodec>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstring>

namespace platform {

namespace {
Display *dpy(void *d) { return static_cast<Display *>(d); }

// Server times wrap after 49 days: a is at or after b.
bool notBefore(unsigned long a, unsigned long b) { return qint32(quint32(a) - quint32(b)) >= 0; }
} // namespace

PrimarySelectionReader::PrimarySelectionReader()
{
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [this] { finish(QString(), "the owner did not answer"); });
}

PrimarySelectionReader::~PrimarySelectionReader()
{
    delete notifier;
    if (display && !xsession::gone()) {
        if (window)
            XDestroyWindow(dpy(display), window);
        xsession::close(dpy(display));
    }
}

// The X server is gone: the connection is let go without another word to it.
bool PrimarySelectionReader::connectionGone()
{
    if (!xsession::gone())
        return false;
    if (notifier) {
        // This may run inside the notifier's own signal.
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    display = nullptr;
    window = 0;
    return true;
}

bool PrimarySelectionReader::start()
{
    if (connectionGone())
        return false;
    if (display)
        return true;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    Display *d = xsession::open();
    if (!d) {
        qWarning() << "selection: no display";
        return false;
    }
    int errorBase = 0;
    if (!XFixesQueryExtension(d, &fixesEvent, &errorBase)) {
        qWarning() << "selection: no XFIXES extension";
        xsession::close(d);
        return false;
    }
    display = d;
    atomPrimary = XA_PRIMARY;
    atomString = XA_STRING;
    atomUtf8 = XInternAtom(d, "UTF8_STRING", False);
    atomIncr = XInternAtom(d, "INCR", False);
    atomProperty = XInternAtom(d, "AMBERTIDE_SELECTION", False);
    XFixesSelectSelectionInput(d, DefaultRootWindow(d), XA_PRIMARY,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                                   | XFixesSelectionClientCloseNotifyMask);
    notifier = new QSocketNotifier(ConnectionNumber(d), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [this] { processEvents(); });
    flush();
    return true;
}

// Writing to the connection may read what the server sent meanwhile into
// the library's queue, where the socket notifier cannot see it: after each
// write the queue is looked at once more from the event loop.
void PrimarySelectionReader::flush()
{
    if (connectionGone())
        return;
    XFlush(dpy(display));
    QTimer::singleShot(0, &timeout, [this] { processEvents(); });
}

void PrimarySelectionReader::processEvents()
{
    while (display && !connectionGone() && XPending(dpy(display))) {
        XEvent ev;
        XNextEvent(dpy(display), &ev);
        handleEvent(&ev);
    }
    // A read cannot be answered once the server is gone.
    if (connectionGone())
        finish(QString(), "the X server has gone away");
}

void PrimarySelectionReader::read(unsigned long from, int timeoutMs, Callback done)
{
    if (reading)
        finish(QString(), "a newer read started");
    if (!start()) {
        done(QString());
        return;
    }
    // Owner changes already queued count before the decision below.
    processEvents();
    if (!display) {
        done(QString());
        return;
    }
    reading = true;
    since = from;
    pending = std::move(done);
    buffer.clear();
    incr = false;
    // A window of its own for each read: parts of an earlier, abandoned
    // transfer can never land in this one.
    window = XCreateSimpleWindow(dpy(display), DefaultRootWindow(dpy(display)), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(dpy(display), window, PropertyChangeMask);
    timeout.start(timeoutMs);
    requestConversion(atomUtf8);
}

void PrimarySelectionReader::requestConversion(unsigned long what)
{
    if (connectionGone()) {
        finish(QString(), "the X server has gone away");
        return;
    }
    target = what;
    XDeleteProperty(dpy(display), window, atomProperty);
    XConvertSelection(dpy(display), atomPrimary, what, atomProperty, window, CurrentTime);
    flush();
}

void PrimarySelectionReader::handleEvent(void *event)
{
    XEvent *ev = static_cast<XEvent *>(event);
    if (ev->type == fixesEvent + XFixesSelectionNotify) {
        const auto *fe = reinterpret_cast<XFixesSelectionNotifyEvent *>(ev);
        if (fe->subtype == XFixesSetSelectionOwnerNotify) {
            ownerChanged = true;
            lastOwnerChange = fe->timestamp;
        }
        return;
    }
    if (!reading)
        return;
    if (ev->type == SelectionNotify && ev->xselection.requestor == window) {
        // Every owner change made before the owner answered was told first
        // (the events of one connection arrive in order).
        if (!ownerChanged || !notBefore(lastOwnerChange, since)) {
            finish(QString());
            return;
        }
        if (ev->xselection.property == None) {
            if (target == atomUtf8) {
                requestConversion(atomString);
                return;
            }
            finish(QString(), "no text in the selection");
            return;
        }
        readProperty(false);
    } else if (ev->type == PropertyNotify && incr && ev->xproperty.window == window
               && ev->xproperty.atom == atomProperty && ev->xproperty.state == PropertyNewValue) {
        readProperty(true);
    }
}

void PrimarySelectionReader::readProperty(bool incremental)
{
    if (connectionGone()) {
        finish(QString(), "the X server has gone away");
        return;
    }
    Display *d = dpy(display);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    // The whole property in one request: at most the limit (in 32-bit units) plus one.
    if (XGetWindowProperty(d, window, atomProperty, 0, kMaxBytes / 4 + 1, True, AnyPropertyType, &type, &format,
                           &items, &after, &data)
            != Success) {
        finish(QString(), "the selection cannot be read");
        return;
    }
    const int bytes = format == 8 ? int(items) : format == 16 ? int(items) * 2 : int(items) * 4;
    QByteArray chunk(reinterpret_cast<const char *>(data), data ? bytes : 0);
    if (data)
        XFree(data);
    flush();

    if (!incremental && type == atomIncr) {
        // The owner sends a large selection in parts; its size comes first.
        incr = true;
        quint32 announced = 0;
        if (chunk.size() >= 4)
            memcpy(&announced, chunk.constData(), 4);
        if (announced > quint32(kMaxBytes))
            finish(QString(), "the selection is too large");
        return;
    }
    if (type != atomUtf8 && type != atomString && !(incremental && chunk.isEmpty())) {
        finish(QString(), "the selection is not text");
        return;
    }
    if (format != 8 && !chunk.isEmpty()) {
        finish(QString(), "the selection is not text");
        return;
    }
    if (after > 0 || buffer.size() + chunk.size() > kMaxBytes) {
        finish(QString(), "the selection is too large");
        return;
    }
    buffer += chunk;
    if (incremental && !chunk.isEmpty())
        return;   // more parts follow; an empty one ends the transfer
    const QString text = decodeText(buffer, target == atomUtf8);
    if (text.isEmpty() && !buffer.isEmpty())
        finish(QString(), "the selection is not text");
    else
        finish(text);
}

QString PrimarySelectionReader::decodeText(const QByteArray &bytes, bool utf8)
{
    if (bytes.contains('\0'))
        return QString();
    if (!utf8)
        return QString::fromLatin1(bytes);
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return QString();
    return text;
}

void PrimarySelectionReader::finish(const QString &text, const char *why)
{
    if (!reading)
        return;
    reading = false;
    incr = false;
    timeout.stop();
    buffer.clear();
    if (display && window && !connectionGone()) {
        XDestroyWindow(dpy(display), window);
        window = 0;
        flush();
    }
    if (why)
        qDebug() << "selection:" << why;
    Callback done = std::move(pending);
    pending = nullptr;
    if (done)
        done(text);
}

using Backend = Overridable<SelectionReader, PrimarySelectionReader>;

SelectionReader &selectionReader() { return Backend::get(); }
void setSelectionReader(SelectionReader *r) { Backend::set(r); }

} // namespace platform
