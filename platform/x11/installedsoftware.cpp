// The installed software of a freedesktop system: its desktop entries.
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

bool isForDesktop(const QStringList &onlyShowIn, const QStringList &notShowIn, const QString &currentDesktop)
{
    const QStringList current = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    auto meets = [&current](const QStringList &list) {
        for (const QString &d : list)
            if (current.contains(d.trimmed(), Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (meets(notShowIn))
        return false;
    return onlyShowIn.isEmpty() || meets(onlyShowIn);
}

QString localisedName(const QHash<QString, QString> &names, const QString &name, const QString &locale)
{
    const QString modifier = locale.contains(QLatin1Char('@')) ? locale.section(QLatin1Char('@'), 1) : QString();
    const QString base = locale.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    const QString lang = base.section(QLatin1Char('_'), 0, 0);
    QStringList keys;
    if (!modifier.isEmpty())
        keys << base + QLatin1Char('@') + modifier;
    keys << base;
    if (!modifier.isEmpty())
        keys << lang + QLatin1Char('@') + modifier;
    keys << lang;
    for (const QString &k : keys) {
        const QString v = names.value(k);
        if (!v.trimmed().isEmpty())
            return v;
    }
    return name;
}

QList<InstalledProgram> installedPrograms()
{
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    // The language the desktop shows its menus in.
    QString locale = qEnvironmentVariable("LC_ALL");
    if (locale.isEmpty())
        locale = qEnvironmentVariable("LC_MESSAGES");
    if (locale.isEmpty())
        locale = qEnvironmentVariable("LANG");
    QList<InstalledProgram> programs;
    for (const DesktopEntry &e : installedApplications()) {
        if (e.noDisplay || e.name.trimmed().isEmpty() || !isForDesktop(e.onlyShowIn, e.notShowIn, desktop))
            continue;
        if (isUninstallCommand(QStringList{e.program} + e.arguments))
            continue;
        InstalledProgram p;
        p.name = localisedName(e.localisedNames, e.name, locale);
        if (p.name != e.name)
            p.otherNames << e.name;
        p.icon = e.icon;
        p.location = e.path.isEmpty() ? QFileInfo(e.program).absolutePath() : e.path;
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
