#pragma once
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
    QString tryProgram;      // TryExec's program, resolved; may be empty
    QStringList arguments;   // Exec's arguments, field codes removed
    bool noDisplay = false;  // NoDisplay: installed, but not for menus and lists
    QStringList onlyShowIn;  // OnlyShowIn: the desktops it is meant for
    QStringList notShowIn;   // NotShowIn: the desktops it is not meant for

    bool isValid() const { return !program.isEmpty(); }
};

// The keys and values of a .desktop file's [Desktop Entry] group, in file
// order, values unescaped; empty when the file cannot be read or is too big.
QList<QPair<QString, QString>> readDesktopGroup(const QString &file);

// Reads one .desktop file. An entry that is not an application, is hidden
// or has no Exec gives an entry with an empty program; so does a file too
// large to be a desktop entry (over kMaxDesktopEntryBytes).
constexpr qint64 kMaxDesktopEntryBytes = 1 << 20;
DesktopEntry readDesktopEntry(const QString &file);

// The installed applications: every valid entry under applications/ of
// $XDG_DATA_HOME and $XDG_DATA_DIRS, the first of each id in that order.
QList<DesktopEntry> installedApplications();

// The first installed application whose id (whole, or its last dot-separated
// part) or one of whose names equals one of `names`, compared without regard
// to case, and whose program is present. An invalid entry when none is.
DesktopEntry findApplication(const QStringList &names);

// Whether a command (program and arguments) or an entry would power off,
// reboot, suspend or end the session: a power or session tool, or such a
// verb among its arguments (systemctl, dbus-send and "sh -c" can do it too).
bool isSessionOrPowerCommand(const QStringList &argv);
bool isSessionOrPowerEntry(const DesktopEntry &entry);

// The installed application that a text names: the path of an entry file
// under applications/ of the XDG data directories, a desktop id (with or
// without ".desktop") or a name as findApplication compares them, or the
// absolute path of an installed entry's Exec or TryExec program. Session and
// power entries never count. An invalid entry when nothing fits.
DesktopEntry installedApplicationFor(const QString &text);

// Splits an Exec value into program and arguments as the desktop entry
// format quotes them, dropping the field codes (%f, %U, ...).
QStringList splitExec(const QString &exec);

} // namespace platform
