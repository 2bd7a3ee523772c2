#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// The desktop shell: everything the application opens or starts goes
// through here, never through a command interpreter.
class Shell
{
public:
    virtual ~Shell() = default;
    // Opens a URL (http, https, file, ...) with the desktop's handler.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a program detached, with an argument list.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory = QString()) = 0;
};

// The shell in use: the desktop backend unless a test installed another.
Shell &shell();
// Installs a shell (not owned); nullptr restores the desktop backend.
void setShell(Shell *s);

} // namespace platform
