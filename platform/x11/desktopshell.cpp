#include "platform/x11/desktopshell.h"


#include <QDebug>
#include <QDesktopServices>
#include <QProcess>
#include <QX11Info>

#include <xcb/xcb.h>

namespace platform {

bool DesktopShell::openUrl(const QUrl &url)
{
    if (!url.isValid()) {
        qWarning() << "shell: not a valid address";
        return false;
    }
    const bool ok = QDesktopServices::openUrl(url);
    if (!ok)
        qWarning() << "shell: no handler opened" << url.scheme() << "address";
    return ok;
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments,
                                const QString &workingDirectory)
{
    const bool ok = QProcess::startDetached(program, arguments, workingDirectory);
    if (!ok)
        qWarning() << "shell: cannot start" << program;
    return ok;
}

void DesktopShell::showDesktop()
{
    // EWMH: ask the window manager to enter its show-desktop mode.
    if (!QX11Info::isPlatformX11()) {
        qDebug() << "shell: show desktop needs an X11 session";
        return;
    }
    xcb_connection_t *c = QX11Info::connection();
    static const char name[] = "_NET_SHOWING_DESKTOP";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    xcb_client_message_event_t ev = {};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = QX11Info::appRootWindow();
    ev.type = atom->atom;
    ev.data.data32[0] = 1;
    free(atom);
    xcb_send_event(c, 0, QX11Info::appRootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}

bool DesktopShell::powerOff(const QStringList &command)
{
    if (command.isEmpty()) {
        qWarning() << "shell: no power-off command configured";
        return false;
    }
    qDebug() << "shell: power off with" << command.first();
    QProcess p;
    p.start(command.first(), command.mid(1));
    if (!p.waitForStarted(30000)) {
        qWarning() << "shell: cannot start" << command.first();
        return false;
    }
    p.waitForFinished(30000);
    return true;
}

static Shell *g_shell = nullptr;

Shell &shell()
{
    static DesktopShell desktop;
    return g_shell ? *g_shell : desktop;
}

void setShell(Shell *s) { g_shell = s; }

} // namespace platform
