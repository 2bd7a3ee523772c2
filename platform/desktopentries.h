#pragma once
#include "platform/shell.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform {

// One installed application as its desktop entry describes it.
struct DesktopEntry {
    QString id;              // desktop file id, e.g. "org.gnome.gedit"
    QString file;            // absolute path of the .desktop file
    QString name;            // Name
    QStringList names;       // Name and every localised Name[...]
    QHash<QString, QString> localisedNames;   // Name[locale] by locale ("zh_CN")
    QString icon;            // Icon
    QString exec;            // Exec, as written
    QString path;            // Path (working directory), may be empty
    QString program;         // Exec's program, resolved on the search path
    QString realProgram;     // the program that really runs (after env's NAME=value), resolved
    QString tryProgram;      // TryExec's program, resolved; may be empty
    QStringList arguments;   // Exec's arguments, field codes expanded as GIO does

    bool isValid() const { return !program.isEmpty(); }
    // The command GIO runs for it: program, then arguments.
    QStringList command() const { return QStringList{program} + arguments; }
};

// The keys and values of a .desktop file's [Desktop Entry] group, in file
// order, values unescaped; empty when the file cannot be read, is not a
// regular file (a FIFO, a socket, a device, or a link to one: never waited
// on) or is too big.
QList<QPair<QString, QString>> readDesktopGroup(const QString &file);

// Reads one .desktop file. An entry that is not an application, is hidden
// (Hidden read as GLib reads a boolean: "true" or "1") or has no Exec gives
// an entry with an empty program; so does a file that
// is no regular file or is too large to be a desktop entry. Real entries
// are a few KB (the largest on a desktop with hundreds of translations stay
// under 40 KB), so 64 KiB leaves room and keeps a look-up over hundreds of
// planted files cheap.
constexpr qint64 kMaxDesktopEntryBytes = 64 * 1024;
DesktopEntry readDesktopEntry(const QString &file);

// The applications folders: applications/ of $XDG_DATA_HOME, then of each
// of $XDG_DATA_DIRS, in the order an id is looked up.
QStringList applicationsFolders();

// The installed applications: every valid entry under applications/ of
// $XDG_DATA_HOME and $XDG_DATA_DIRS, the first of each id in that order.
// Read once into an index that is read again only when a file in one of
// the applications folders (or the folders, or the search path) changed;
// folders without a change watch are read again in the background.
QList<DesktopEntry> installedApplications();

// The first installed application whose id (whole, or its last dot-separated
// part) or one of whose names equals one of `names`, compared without regard
// to case, and whose program is present. An invalid entry when none is.
DesktopEntry findApplication(const QStringList &names);

// The executable file a program word starts: the path as written (made
// absolute), or the first on the search path; empty when there is none.
QString programPath(const QString &program);

// Splits an Exec value into program and arguments exactly as GIO does when
// it starts the entry without files: the field codes are expanded first
// (%f %F %u %U to nothing, %i to "--icon" and the icon, %c to the name, %k
// to the entry's file, %% to "%", the others to nothing), then the line is
// split by GLib's shell rules (g_shell_parse_argv: blanks, '...', "...",
// backslashes). Empty when GIO would refuse the line.
QStringList splitExec(const QString &exec, const QString &icon = QString(), const QString &name = QString(),
                      const QString &file = QString());

// The command that really runs: `env` with NAME=value assignments (and
// nothing else) taken off, as often as it is repeated, so that
// "env BAMF_DESKTOP_FILE_HINT=x /snap/bin/app %u" is /snap/bin/app. An env
// with options is given back as it stands.
QStringList realCommand(const QStringList &argv);

// An entry file as GIO reads it when it starts it (g_desktop_app_info_new_from_filename,
// the object the launch makes).
struct GioEntry {
    bool loads = false;        // GIO makes an application of it (type, TryExec, Exec's program)
    bool shown = false;        // g_app_info_should_show (NoDisplay, OnlyShowIn, NotShowIn) and not Hidden
    QStringList command;       // its Exec line expanded and split as the launch does it, without files
    QString workingDirectory;  // Path, where the command starts; may be empty
};
GioEntry readGioEntry(const QString &file);

// The rule for text from outside (cloud answers, what the recogniser heard,
// the catalogue's names). A command may start when the program it really
// runs is an application: found after `env` with NAME=value assignments
// only; `flatpak run <app-id>` and Snap's programs in a snap/bin folder are
// applications. Refused are the programs of one table, known by their name,
// by the name of the file a name or link resolves to, or by being that very
// file: env with options and every other wrapper that runs its operands,
// launchers of other entries, a terminal given a command, a shell or
// interpreter given code on its command line, a power, session, privilege
// or kill tool, and a D-Bus client that names a power or session service or
// verb. A script run by a shell or interpreter must be a regular file
// (relative to `workingDirectory`); it is then judged as the program. The
// arguments of any other program are its own and never searched.
bool isOutsideAllowedCommand(const QStringList &argv, const QString &workingDirectory = QString());

// Whether text from outside may start the entry: GIO reads its file, shows
// it (readGioEntry) and its command is one isOutsideAllowedCommand allows.
bool isOutsideAllowedEntry(const DesktopEntry &entry);

// The rule for the user's own commands: whether a command is a power or
// session action, which only the shutdown question may carry out: a power
// or session tool (poweroff, reboot, shutdown, init, the desktops' log-out
// programs), systemctl or loginctl with a power or session verb, a D-Bus
// client calling a power or session service, or such a command run through
// env (its options and -S too), a wrapper, a privilege tool, a terminal or a
// shell's command line. Other programs' arguments are never searched; kill
// and pkill are ordinary programs here.
bool isSessionOrPowerCommand(const QStringList &argv);
// The same for the command GIO runs for an entry file.
bool isSessionOrPowerEntry(const DesktopEntry &entry);

// Whether a program is one of the rule's table (an env, wrapper, launcher,
// terminal, shell, interpreter, D-Bus client, power, session, privilege or
// kill tool) and not a Snap application: its path names no entry.
bool isToolProgram(const QString &program);

// The installed application that a text names: the path of an entry file
// under applications/ of the XDG data directories, a desktop id (with or
// without ".desktop") or a name as findApplication compares them, or the
// absolute path of the program an installed entry really runs (or of its
// TryExec program); a program of the rule's table (/bin/sh, /usr/bin/env,
// ...) names no entry. For text from outside only entries that
// isOutsideAllowedEntry accepts, for the user's own commands entries that
// are no power or session action. An invalid entry when nothing fits.
DesktopEntry installedApplicationFor(const QString &text, TargetOrigin origin = TargetOrigin::Outside);

// Tests: at most `folders` applications folders get a change watch (as when
// inotify is out of watches; -1: as many as inotify gives), and folders
// without one are read again every `rescanMs` (0: once a minute). The index
// is read again at the next look-up.
void setDesktopWatchLimits(int folders, int rescanMs);

} // namespace platform
