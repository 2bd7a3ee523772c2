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
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> g_gone{false};
std::function<void()> g_end;   // GUI thread only
bool g_ended = false;          // GUI thread only
int g_signalPipe[2] = {-1, -1};

// How long the quit path may take once the server is gone.
constexpr auto kBackstop = std::chrono::milliseconds(1500);

// On the GUI thread: the application's end, once.
void runEnd()
{
    if (g_ended)
        return;
    g_ended = true;
    if (g_end)
        g_end();
    else
        QCoreApplication::quit();
}

void requestEnd()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { runEnd(); }, Qt::QueuedConnection);
}

// Xlib's global handler runs first for every broken connection; the default
// one exits. This one leaves the decision to the connection's exit handler.
int ioErrorHandler(Display *) { return 0; }

// The exit handler of every watched connection: the server is gone.
void connectionLost(Display *, void *)
{
    if (g_gone.exchange(true))
        return;
    qWarning() << "X connection lost: the X server has gone away; ending";
    requestEnd();
    // Nothing may keep the process from ending with its session.
    std::thread([] {
        std::this_thread::sleep_for(kBackstop);
        static const char msg[] = "X connection lost: the application did not end in time; ending now\n";
        (void)!::write(STDERR_FILENO, msg, sizeof msg - 1);
        ::_exit(1);
    }).detach();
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
    xsession::install();
    watchSignals();
}

bool xServerGone() { return g_gone; }

} // namespace platform
