#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace platform {

// The desktop shell: everything the application opens or starts goes
// through here, never through a command interpreter.
class Shell
{
public:
    virtual ~Shell() = default;
    // Opens a URL (http, https, file, trash, ...) with the desktop's handler.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a program detached, with an argument list.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory = QString()) = 0;
    // Starts an installed application through its desktop entry file (GIO
    // expands the Exec line: field codes, quoting, Terminal, D-Bus
    // activation), without files or addresses. Never through a shell.
    virtual bool launchApplication(const QString &desktopFile) = 0;
    // Shows the desktop (every window out of the way), as Super+D does.
    virtual void showDesktop() = 0;
    // Runs the power-off command (program and arguments, from the setting
    // "system/poweroff") without blocking: `done` is called later on the
    // calling thread with true once the command ended successfully (exit
    // status 0), or with false when it is empty, cannot start, fails or has
    // not ended after 30 s.
    virtual void powerOff(const QStringList &command, std::function<void(bool ok)> done) = 0;
};

// The shell in use: the desktop backend unless a test installed another.
Shell &shell();
// Installs a shell (not owned); nullptr restores the desktop backend.
void setShell(Shell *s);

// Where a text that names something to open comes from.
enum class TargetOrigin {
    // A cloud answer or an entry of the software list: may only become an
    // http(s) address, an existing folder (absolute path) or an installed
    // application (see openTarget).
    Outside,
    // A program command the user wrote in the command editor: started as
    // written (a program, a program with arguments, a file, a folder, a
    // desktop entry, an http, https or mailto address; a file address is
    // taken as its path), never through a shell.
    UserCommand,
};

enum class OpenOutcome {
    Opened,     // handed to the browser, the file manager or started
    Refused,    // not something text from outside may start (logged)
    NotFound,   // names nothing that exists here (logged)
    Failed,     // found, but the desktop could not open or start it
};

// The one rule for what a text from outside may become:
//   - an http or https address, opened in the browser;
//   - an existing folder given by its absolute path, opened in the file manager;
//   - an installed application, started through its desktop entry: the path
//     of an entry under applications/ of the XDG data directories, its
//     desktop id (with or without ".desktop") or one of its names, or the
//     absolute path of the Exec/TryExec program of such an entry;
//   - for TargetOrigin::UserCommand also what the user wrote as it stands.
// From outside, an entry must be one the menus show as GIO reads it, and
// what it really runs must be an application (isOutsideAllowedCommand): no
// wrapper, launcher, terminal given a command, code on a shell's or an
// interpreter's command line, power, session or privilege tool. The user's
// own commands start as written, except a power or session action
// (isSessionOrPowerCommand): only the shutdown question powers off. Every
// refusal is one log line that names the kind of text, never the text.
OpenOutcome openTarget(const QString &target, TargetOrigin origin);

// Starts the first installed application that one of `names` names (an id
// or a name, as openTarget takes them), under the rule for text from
// outside. NotFound (not logged) when none is installed; Refused (logged)
// when the one installed may not start so.
OpenOutcome openApplication(const QStringList &names);

// Opens a shell folder given by its Windows shell path ("::{GUID}", as voice
// commands and the semantic service name them): My Computer, Documents,
// Network, Recycle Bin, Fonts and Control Panel have a place on this desktop;
// the others are logged and give false.
bool openShellFolder(const QString &shellPath);

// The folder that stands for a drive letter: "c" is the root of the file
// system, "d" onwards the mounted removable and extra volumes in order of
// their mount points. Empty when there is no such drive.
QString driveRoot(QChar letter);
// Opens driveRoot(letter) in the file manager; false when there is none.
bool openDrive(QChar letter);

// Whether a drive letter has a place here (driveRoot is not empty).
inline bool hasDrive(QChar letter) { return !driveRoot(letter).isEmpty(); }
// Whether a shell path has a place on this desktop.
bool hasShellFolder(const QString &shellPath);

// The desktop's standard programs.
enum class SystemProgram { Calculator, TextEditor, ControlPanel, WordProcessor, Spreadsheet };
// The command of a standard program: the first installed one of this
// desktop's usual programs (program path first, then its arguments); empty
// when none is installed.
QStringList systemProgramCommand(SystemProgram which);
// Starts it (the word processor and the spreadsheet with a new document).
bool startSystemProgram(SystemProgram which);

} // namespace platform
