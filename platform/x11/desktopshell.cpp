#include "desktopshell.h"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>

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

static Shell *g_shell = nullptr;

Shell &shell()
{
    static DesktopShell desktop;
    return g_shell ? *g_shell : desktop;
}

void setShell(Shell *s) { g_shell = s; }

} // namespace platform
