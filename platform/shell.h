#pragma once
#include <QChar>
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
    // Opens a URL (http, https, file, trash, ...) with the desktop's handler.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a program detached, with an argument list.
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory = QString()) = 0;
    // Shows the desktop (every window out of the way), as Super+D does.
    virtual void showDesktop() = 0;
    // Runs the power-off command (program and arguments, from the setting
    // "system/poweroff") and waits for it: at most 30 s for the start and 30 s
    // for the end. False when it is empty or could not be started.
    virtual bool powerOff(const QStringList &command) = 0;
};

// The shell in use: the desktop backend unless a test installed another.
Shell &shell();
// Installs a shell (not owned); nullptr restores the desktop backend.
void setShell(Shell *s);

// Opens what a path or address names, as a file manager's "open" does: an
// address with a scheme goes to openUrl, an executable file or a program on
// the search path is started without arguments, a .desktop file is launched
// through its Exec line, any other existing file or folder is opened with its
// default application. False (and a log line) when it names nothing.
bool openTarget(const QString &target);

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

// The desktop's standard programs.
enum class SystemProgram { Calculator, TextEditor, ControlPanel, WordProcessor, Spreadsheet };
// The command of a standard program: the first installed one of this
// desktop's usual programs (program path first, then its arguments); empty
// when none is installed.
QStringList systemProgramCommand(SystemProgram which);
// Starts it (the word processor and the spreadsheet with a new document).
bool startSystemProgram(SystemProgram which);

} // namespace platform
