#pragma once
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One installed program as the system's list of installed software gives it.
struct InstalledProgram {
    QString name;        // display name, in the user's language where the entry has it
    QStringList otherNames;   // further names: the untranslated one
    QString icon;        // an icon file or an icon theme name; may be empty
    QString location;    // the folder it is installed in; may be empty
    QString executable;  // the file that starts it: here its desktop entry
    QString id;          // a short ASCII name (the desktop file id)
};

// The installed programs that a user can start, in order of preference: the
// applications of $XDG_DATA_HOME first, then those of each $XDG_DATA_DIRS
// folder (where flatpak and snap exports arrive). Left out: entries that the
// menus do not show as GIO reads the entry (Hidden, NoDisplay, OnlyShowIn /
// NotShowIn against $XDG_CURRENT_DESKTOP: readGioEntry), whose program is
// missing, or whose program is an uninstaller.
QList<InstalledProgram> installedPrograms();

// The name the desktop's menus show for an entry: the localised name of the
// first of the user's languages that has one, in the order GLib gives them
// (g_get_language_names: $LANGUAGE first, then LC_ALL, LC_MESSAGES, LANG,
// each with its variants: "zh_CN.UTF-8", "zh_CN", "zh", ...); `name` when
// none has one.
QString menuName(const QHash<QString, QString> &names, const QString &name);

// True when a command line (program and arguments) runs an uninstaller:
// one of its file names begins with "unins" or holds "uninstall".
bool isUninstallCommand(const QStringList &command);

// The picture of a program's icon value: an image file, or a name of the
// icon theme (or of the shared pixmaps folders). Null when there is none.
QIcon programIcon(const QString &icon);

} // namespace platform
