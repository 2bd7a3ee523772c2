#include "tests/support/privatexserver.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <unistd.h>

QProcess *startPrivateXServerIfNeeded()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    int fds[2];
    if (pipe(fds) != 0)
        return nullptr;
    auto *xvfb = new QProcess;
    xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb->setProgram(QStringLiteral("Xvfb"));
    xvfb->setArguments({QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset")});
    xvfb->setStandardOutputFile(QProcess::nullDevice());
    xvfb->start();
    ::close(fds[1]);
    char buf[16] = {};
    const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    if (n <= 0) {
        delete xvfb;
        return nullptr;
    }
    qputenv("DISPLAY", QByteArray(":") + QByteArray(buf, int(n)).trimmed());
    return xvfb;
}
