#include "platform/session.h"
#include "platform/x11/xsession.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>
#include <QThread>
#include <QX11Info>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <atomic>
#include <mutex>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> g_gone{false};
std::function<void()> g_end;      // GUI thread only
std::function<void()> g_ending;   // GUI thread only
bool g_ended = false;             // GUI thread only
bool g_endingBegun = false;       // GUI thread only
bool g_forGood = false;           // endWithSession is in place; GUI thread only
std::atomic<bool> g_backstopArmed{false};
std::atomic<QtMessageHandler> g_qtHandler{nullptr};   // the handler before ours
int g_signalPipe[2] = {-1, -1};

// How long any way out may take, from the moment the application is asked
// to end (or its X server is gone) until the process is gone.
constexpr auto kBackstop = std::chrono::milliseconds(1500);

// Ends the process kBackstop from now with `status`, saying `why` first,
// unless it has ended by then. The first call counts; any thread.
void armBackstop(int status, const char *why)
{
    if (g_backstopArmed.exchange(true))
        return;
    std::thread([status, why] {
        std::this_thread::sleep_for(kBackstop);
        (void)!::write(STDERR_FILENO, why, std::strlen(why));
        ::_exit(status);
    }).detach();
}

void beginEnding()
{
    if (g_endingBegun)
        return;
    g_endingBegun = true;
    if (g_ending)
        g_ending();
}

// On the GUI thread: the application's end, once.
void runEnd()
{
    if (g_ended)
        return;
    g_ended = true;
    if (g_end)
        g_end();
    else
        quitApplication();
}

void requestEnd()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { runEnd(); }, Qt::QueuedConnection);
}

// Xlib's global handler runs first for every broken connection; the default
// one exits. This one leaves the decision to the connection's exit handler.
int ioErrorHandler(Display *) { return 0; }

const char kLateAfterXGone[] = "X connection lost: the application did not end in time; ending now\n";

// The exit handler of every watched connection: the server is gone.
void connectionLost(Display *, void *)
{
    if (g_gone.exchange(true))
        return;
    qWarning() << "X connection lost: the X server has gone away; ending";
    requestEnd();
    // Nothing may keep the process from ending with its session.
    armBackstop(1, kLateAfterXGone);
}

// Qt's own connection may be the first to notice: Qt says so and ends the
// process at once with exit(1), whose exit handlers can wait for good (on a
// host look-up under way). The application's end begins here (a start made
// now becomes the next instance) and the backstop goes on before Qt's
// exit. Every message goes on to the handler before this one, unchanged.
void qtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"))) {
        g_gone = true;
        QCoreApplication *app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            beginEnding();
        armBackstop(1, kLateAfterXGone);
    }
    if (const QtMessageHandler before = g_qtHandler.load())
        before(type, context, message);
}

void onSignal(int sig)
{
    const unsigned char byte = static_cast<unsigned char>(sig);
    (void)!::write(g_signalPipe[1], &byte, 1);
}

void watchSignals()
{
    if (g_signalPipe[0] >= 0)
        return;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning() << "session: no pipe for SIGTERM and SIGHUP:" << std::strerror(errno);
        return;
    }
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char sig = 0;
        while (::read(g_signalPipe[0], &sig, 1) == 1)
            qDebug().noquote() << "session: signal" << (sig == SIGHUP ? "SIGHUP" : "SIGTERM") << "received; ending";
        runEnd();
    });
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

} // namespace

namespace xsession {

void install()
{
    // Qt puts its own global handler (which exits) in place when it connects:
    // this one goes in again after it.
    XSetIOErrorHandler(ioErrorHandler);
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread() && QX11Info::isPlatformX11() && QX11Info::display())
        XSetIOErrorExitHandler(QX11Info::display(), connectionLost, nullptr);
}

Display *open()
{
    install();
    if (g_gone)
        return nullptr;
    Display *d = XOpenDisplay(nullptr);
    if (d)
        XSetIOErrorExitHandler(d, connectionLost, nullptr);
    return d;
}

void close(Display *display)
{
    if (display && !g_gone)
        XCloseDisplay(display);
}

bool gone() { return g_gone; }

bool qtConnectionUsable()
{
    if (g_gone || !QX11Info::isPlatformX11())
        return false;
    xcb_connection_t *c = QX11Info::connection();
    return c && !xcb_connection_has_error(c) && QX11Info::display();
}

} // namespace xsession

void endWithSession(std::function<void()> end)
{
    g_end = std::move(end);
    g_forGood = true;
    static std::once_flag handler;
    std::call_once(handler, [] { g_qtHandler = qInstallMessageHandler(qtMessage); });
    xsession::install();
    watchSignals();
}

void quitApplication()
{
    beginEnding();
    if (g_forGood)
        armBackstop(0, "quit: the application did not end in time; ending now\n");
    QCoreApplication::quit();
}

void whenEnding(std::function<void()> ending) { g_ending = std::move(ending); }

bool xServerGone() { return g_gone; }

} // namespace platform
