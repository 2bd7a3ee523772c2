#include "platform/linux/desktopshell.h"
#include "platform/overridable.h"

#include <QDebug>
#include <QDesktopServices>
#include <QProcess>
#include <QTimer>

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
        qWarning() << "shell: cannot start the program";
    return ok;
}

void DesktopShell::powerOff(const QStringList &command, std::function<void(bool ok)> done)
{
    if (command.isEmpty()) {
        qWarning() << "shell: no power-off command configured";
        done(false);
        return;
    }
    qDebug() << "shell: power off with" << command.first();
    // The process reports back through the event loop; the interface keeps
    // running while the command works (a password prompt may take a while).
    auto *p = new QProcess();
    auto *limit = new QTimer(p);
    limit->setSingleShot(true);
    auto finish = [p, limit, done](bool ok) {
        // One report per command: whichever comes first of the end, the
        // failed start and the time limit.
        QObject::disconnect(p, nullptr, nullptr, nullptr);
        QObject::disconnect(limit, nullptr, nullptr, nullptr);
        limit->stop();
        done(ok);
        if (p->state() == QProcess::NotRunning)
            p->deleteLater();
        else   // still at work after the limit: let it end on its own
            QObject::connect(p, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), p, &QObject::deleteLater);
    };
    QObject::connect(p, &QProcess::errorOccurred, p, [p, finish](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            qWarning() << "shell: cannot start" << p->program();
            finish(false);
        }
    });
    QObject::connect(p, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), p,
                     [finish](int code, QProcess::ExitStatus status) {
                         const bool ok = status == QProcess::NormalExit && code == 0;
                         if (!ok)
                             qWarning() << "shell: the power-off command failed with exit status" << code;
                         finish(ok);
                     });
    QObject::connect(limit, &QTimer::timeout, p, [finish] {
        qWarning() << "shell: the power-off command has not ended after 30 s";
        finish(false);
    });
    limit->start(30000);
    p->start(command.first(), command.mid(1));
}

using Backend = Overridable<Shell, DesktopShell>;

Shell &shell() { return Backend::get(); }
void setShell(Shell *s) { Backend::set(s); }

} // namespace platform
