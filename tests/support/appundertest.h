#pragma once
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The built application run as a user runs it, for end-to-end tests: in an
// application directory of the test's choosing, with a private runtime
// directory and the test's X display and sound server; its log (the debug
// output on stderr) is collected line by line.
class AppUnderTest
{
public:
    AppUnderTest();
    ~AppUnderTest();   // stops the application

    // Starts the binary with AMBERTIDE_APPDIR = appDir and the extra
    // environment given; false when it did not start.
    bool start(const QString &appDir, const QProcessEnvironment &extra = QProcessEnvironment());
    void stop();
    bool isRunning() const { return process.state() != QProcess::NotRunning; }

    // The log so far.
    const QStringList &log();
    // Lines that start with prefix.
    int count(const QString &prefix);
    // Runs the event loop (stand-ins of the test keep serving) until a line
    // starting with prefix has come, the application ended or the time ran out.
    bool waitForLine(const QString &prefix, int msec);

private:
    void readLog();
    QProcess process;
    QTemporaryDir runtime;
    QStringList lines;
};
