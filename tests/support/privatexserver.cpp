#include "tests/support/privatexserver.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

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

int runWithXServer(int argc, char *argv[], int (*run)(int, char **))
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return run(argc, argv);
    QProcess *xvfb = startPrivateXServerIfNeeded();
    if (!xvfb) {
        std::fprintf(stderr, "%s: no X display and no Xvfb\n", argv[0]);
        return 1;
    }
    // The same program again, now with $DISPLAY: it has ended, and with it
    // every connection to the server, before the server stops.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const int rc = QProcess::execute(QStringLiteral("/proc/self/exe"), args);
    xvfb->terminate();
    xvfb->waitForFinished(3000);
    delete xvfb;
    return rc < 0 ? 1 : rc;
}
