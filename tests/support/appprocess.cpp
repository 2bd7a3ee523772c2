#include "appprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>

AppProcess::AppProcess(const QString &appDir, const QString &runtimeDir, const QProcessEnvironment &extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AMBERTIDE_APPDIR"), appDir);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(extra);
    proc.setProcessEnvironment(env);
    proc.setProgram(QStringLiteral(AMBERTIDE_BINARY));
    proc.setProcessChannelMode(QProcess::MergedChannels);
}

AppProcess::~AppProcess()
{
    if (proc.state() != QProcess::NotRunning) {
        proc.kill();
        proc.waitForFinished(5000);
    }
}

bool AppProcess::start()
{
    proc.start();
    return proc.waitForStarted(10000);
}

QString AppProcess::output()
{
    collected += QString::fromUtf8(proc.readAll());
    return collected;
}

bool AppProcess::waitForOutput(const QString &text, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!output().contains(text)) {
        if (t.elapsed() > timeoutMs || proc.state() == QProcess::NotRunning)
            return output().contains(text);
        proc.waitForReadyRead(50);
        QCoreApplication::processEvents();
    }
    return true;
}

bool AppProcess::waitForExit(int timeoutMs)
{
    const bool done = proc.state() == QProcess::NotRunning || proc.waitForFinished(timeoutMs);
    output();
    return done;
}

void AppProcess::kill9()
{
    if (proc.state() != QProcess::NotRunning) {
        ::kill(pid_t(proc.processId()), SIGKILL);
        proc.waitForFinished(5000);
    }
    output();
}

void AppProcess::terminate()
{
    if (proc.state() != QProcess::NotRunning) {
        proc.terminate();
        if (!proc.waitForFinished(5000))
            kill9();
    }
    output();
}
