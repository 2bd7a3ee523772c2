#pragma once
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The built application run as a user runs it, for end-to-end tests: in an
// application directory of the test's choosing, with a private runtime
// directory (or one shared by several instances, to test the single-instance
// rule) and the test's X display and sound server; its log (the debug output
// on stderr) is collected line by line.
class AppUnderTest
{
public:
    // runtimeDir: the XDG runtime directory; empty gives a private one.
    explicit AppUnderTest(const QString &runtimeDir = QString());
    ~AppUnderTest();   // stops the application

    // Starts the binary with AMBERTIDE_APPDIR = appDir and the extra
    // environment given; false when it did not start.
    bool start(const QString &appDir, const QProcessEnvironment &extra = QProcessEnvironment());
    // Starts the next start()s under a file size limit of `bytes` for the
    // application's own process (prlimit --fsize, as `ulimit -f` would);
    // 0: none.
    void setFileSizeLimit(qint64 bytes) { fileSizeLimit = bytes; }
    void stop();
    // Ends it the hard way (SIGKILL), as a crash would.
    void kill9();
    // Waits for it to end on its own; false when the time ran out.
    bool waitForExit(int msec);
    bool isRunning() const { return process.state() != QProcess::NotRunning; }
    qint64 pid() const { return process.processId(); }
    int exitCode() const { return process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return process.exitStatus(); }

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
    QTemporaryDir ownRuntime;
    QString runtime;
    QStringList lines;
    qint64 fileSizeLimit = 0;
};
