#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The real ambertide binary run as a user would start it, with its own
// application and runtime directories. Collects its debug output.
class AppProcess
{
public:
    // Both directories must exist; extra variables are added to the environment.
    AppProcess(const QString &appDir, const QString &runtimeDir,
               const QProcessEnvironment &extra = QProcessEnvironment());
    ~AppProcess();

    bool start();
    // Waits (processing events) until the output contains text; false after timeoutMs.
    bool waitForOutput(const QString &text, int timeoutMs = 15000);
    // Waits for the process to end on its own; false after timeoutMs.
    bool waitForExit(int timeoutMs = 15000);
    void kill9();
    void terminate();

    QString output();            // everything printed so far (stdout and stderr)
    QProcess &process() { return proc; }

private:
    QProcess proc;
    QString collected;
};
