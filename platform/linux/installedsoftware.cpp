// The installed software of a freedesktop system: its desktop entries.
// GLib's headers come before Qt's ("signals" is a Qt macro).
#include <glib.h>

#include "platform/installedsoftware.h"
#include "platform/desktopentries.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

bool isUninstallCommand(const QStringList &command)
{
    for (int i = 0; i < command.size(); ++i) {
        const QString &part = command.at(i);
        // The program, and arguments that are paths (a wine entry names the
        // Windows program in one).
        if (i > 0 && !part.contains(QLatin1Char('/')) && !part.contains(QLatin1Char('\\')))
            continue;
        const QString base = part.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1).toLower();
        if (base.startsWith(QLatin1String("unins")) || base.contains(QLatin1String("uninstall")))
            return true;
    }
    return false;
}

QString menuName(const QHash<QString, QString> &names, const QString &name)
{
    if (!names.isEmpty())
        for (const gchar *const *l = g_get_language_names(); *l; ++l) {
            const QString v = names.value(QString::fromUtf8(*l));
            if (!v.trimmed().isEmpty())
                return v;
        }
    return name;
}

QList<InstalledProgram> installedPrograms()
{
    QList<InstalledProgram> programs;
    for (const DesktopEntry &e : installedApplications()) {
        if (e.name.trimmed().isEmpty() || !readGioEntry(e.file).shown)
            continue;
        if (isUninstallCommand(QStringList{e.program} + e.arguments))
            continue;
        InstalledProgram p;
        p.name = menuName(e.localisedNames, e.name);
        if (p.name != e.name)
            p.otherNames << e.name;
        p.icon = e.icon;
        p.location = e.path.isEmpty() ? QFileInfo(e.realProgram).absolutePath() : e.path;
        p.executable = e.file;
        p.id = e.id;
        programs << p;
    }
    return programs;
}

QIcon programIcon(const QString &icon)
{
    if (icon.isEmpty())
        return QIcon();
    if (QFileInfo(icon).isAbsolute())
        return QFileInfo(icon).isFile() ? QIcon(icon) : QIcon();
    if (QIcon::hasThemeIcon(icon))
        return QIcon::fromTheme(icon);
    // Unthemed icons: <data dir>/pixmaps/<name>[.png|.svg|.xpm], and the
    // hicolor theme every desktop falls back to.
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (const char *ext : {"", ".png", ".svg", ".xpm"}) {
            const QString file = dir + QStringLiteral("/pixmaps/") + icon + QLatin1String(ext);
            if (QFileInfo(file).isFile())
                return QIcon(file);
        }
        for (const char *size : {"32x32", "48x48", "64x64", "128x128", "256x256", "scalable", "24x24", "16x16"}) {
            for (const char *ext : {".png", ".svg"}) {
                const QString file = dir + QStringLiteral("/icons/hicolor/") + QLatin1String(size) + QStringLiteral("/apps/")
                                     + icon + QLatin1String(ext);
                if (QFileInfo(file).isFile())
                    return QIcon(file);
            }
        }
    }
    return QIcon();
}

} // namespace platform
