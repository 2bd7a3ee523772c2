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
    QString realProgram;     // the program that really runs (after env), resolved
    QString tryProgram;      // TryExec's program, resolved; may be empty
    QStringList arguments;   // Exec's arguments, field codes expanded as GIO does
    bool noDisplay = false;  // NoDisplay: installed, but not for menus and lists
    QStringList onlyShowIn;  // OnlyShowIn: the desktops it is meant for
    QStringList notShowIn;   // NotShowIn: the desktops it is not meant for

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
// or has no Exec gives an entry with an empty program; so does a file that
// is no regular file or is too large to be a desktop entry. Real entries
// are a few KB (the largest on a desktop with hundreds of translations stay
// under 40 KB), so 64 KiB leaves room and keeps a look-up over hundreds of
// planted files cheap.
constexpr qint64 kMaxDesktopEntryBytes = 64 * 1024;
DesktopEntry readDesktopEntry(const QString &file);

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

// Splits an Exec value into program and arguments exactly as GIO does when
// it starts the entry without files: the field codes are expanded first
// (%f %F %u %U to nothing, %i to "--icon" and the icon, %c to the name, %k
// to the entry's file, %% to "%", the others to nothing), then the line is
// split by GLib's shell rules (g_shell_parse_argv: blanks, '...', "...",
// backslashes). Empty when GIO would refuse the line.
QStringList splitExec(const QString &exec, const QString &icon = QString(), const QString &name = QString(),
                      const QString &file = QString());

// The command that really runs: `env` with its options and NAME=value
// assignments taken off (as often as it is repeated), so that
// "env BAMF_DESKTOP_FILE_HINT=x /snap/bin/app %u" is /snap/bin/app. A
// command env cannot run is given back as it stands.
QStringList realCommand(const QStringList &argv);

// Whether a command (program and arguments) or an entry would power off,
// reboot, suspend or end the session: judged on the command that really
// runs, a power or session tool, such a verb or tool among its arguments,
// an argument that names a power or session service on D-Bus (login1,
// the session managers, ...), or such a line given to a shell's -c.
bool isSessionOrPowerCommand(const QStringList &argv);
bool isSessionOrPowerEntry(const DesktopEntry &entry);

// Whether a command runs what its arguments say rather than a program of
// its own: a shell (also among its arguments: "xterm -e sh"), busybox, a
// script interpreter given inline code (python -c, perl -e), or an env
// that cannot be read.
bool isInterpreterCommand(const QStringList &argv);

// Whether a program runs other programs or scripts given to it (a shell,
// env, busybox, flatpak, snap, a script interpreter, wine, java, ...): its
// path never names an entry.
bool isInterpreterProgram(const QString &program);

// Whether text from outside may start the entry: it is valid, the menus of
// this desktop show it (not NoDisplay, OnlyShowIn / NotShowIn agree with
// $XDG_CURRENT_DESKTOP), and it neither runs an interpreter nor ends the
// session or powers off.
bool isOutsideAllowedEntry(const DesktopEntry &entry);

// The installed application that a text names: the path of an entry file
// under applications/ of the XDG data directories, a desktop id (with or
// without ".desktop") or a name as findApplication compares them, or the
// absolute path of the program an installed entry really runs (or of its
// TryExec program); an interpreter (/bin/sh, /usr/bin/env, ...) names no
// entry. Session and power entries never count; for text from outside only
// entries that isOutsideAllowedEntry accepts. An invalid entry when nothing
// fits.
DesktopEntry installedApplicationFor(const QString &text, TargetOrigin origin = TargetOrigin::Outside);

// Tests: at most `folders` applications folders get a change watch (as when
// inotify is out of watches; -1: as many as inotify gives), and folders
// without one are read again every `rescanMs` (0: once a minute). The index
// is read again at the next look-up.
void setDesktopWatchLimits(int folders, int rescanMs);

} // namespace platform
