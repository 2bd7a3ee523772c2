#include "tests/support/appundertest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

AppUnderTest::AppUnderTest(const QString &runtimeDir)
    : ownRuntime(QDir::tempPath() + QStringLiteral("/ambertide-e2e-XXXXXX")),
      runtime(runtimeDir.isEmpty() ? ownRuntime.path() : runtimeDir)
{
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

AppUnderTest::~AppUnderTest()
{
    stop();
}

bool AppUnderTest::start(const QString &appDir, const QProcessEnvironment &extra)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("AMBERTIDE_APPDIR"), appDir);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(extra);
    process.setProcessEnvironment(env);
    if (fileSizeLimit > 0)
        process.start(QStringLiteral("prlimit"), {QStringLiteral("--fsize=%1").arg(fileSizeLimit), QStringLiteral("--"),
                                                  QStringLiteral(AMBERTIDE_BINARY)});
    else
        process.start(QStringLiteral(AMBERTIDE_BINARY), QStringList());
    return process.waitForStarted(10000);
}

void AppUnderTest::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    readLog();
    // SIGTERM ends the application as Exit does; the backstop that ends a
    // hung end would hide a hang, so a test that saw it fire fails.
    if (QTest::currentTestFunction() && count(QStringLiteral("quit: the application did not end in time")) > 0)
        QTest::qFail("the application's end hung; its backstop ended it", __FILE__, __LINE__);
}

void AppUnderTest::kill9()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    readLog();
}

bool AppUnderTest::waitForExit(int msec)
{
    QElapsedTimer t;
    t.start();
    while (process.state() != QProcess::NotRunning && t.elapsed() < msec)
        QTest::qWait(20);
    readLog();
    return process.state() == QProcess::NotRunning;
}

void AppUnderTest::readLog()
{
    process.setReadChannel(QProcess::StandardError);
    while (process.canReadLine())
        lines << QString::fromUtf8(process.readLine()).trimmed();
    // The last line of an application that has ended needs no line end.
    if (process.state() == QProcess::NotRunning && process.bytesAvailable() > 0)
        lines << QString::fromUtf8(process.readAll()).trimmed();
}

const QStringList &AppUnderTest::log()
{
    readLog();
    return lines;
}

int AppUnderTest::count(const QString &prefix)
{
    int n = 0;
    for (const QString &line : log())
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

bool AppUnderTest::waitForLine(const QString &prefix, int msec)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msec) {
        if (count(prefix) > 0)
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(50);
    }
    return count(prefix) > 0;
}
