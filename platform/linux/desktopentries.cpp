// GLib's headers come before Qt's ("signals" is a Qt macro).
#include <gio/gdesktopappinfo.h>
#include <glib.h>

#include "platform/desktopentries.h"
#include "platform/installedsoftware.h"
#include "platform/regularfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

// Undoes the escapes of a desktop entry string value (\s \n \t \r \\).
QString unescapeValue(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 >= v.size()) {
            out += c;
            continue;
        }
        // Taking the second character here uses up the pair, so an escaped backslash followed by n
        // gives a backslash and an n, not a line break.
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // An unknown escape keeps its backslash, so \; comes out as \; and not as a bare
        // semicolon.
        default: out += QLatin1Char('\\'); out += n; break;
        }
    }
    return out;
}

// A boolean as GLib's key files read it: "true" or "1", nothing else.
bool isTrue(const QString &v)
{
    const QString t = v.trimmed();
    return t == QLatin1String("true") || t == QLatin1String("1");
}

} // namespace

// Gives the absolute path of an executable, or an empty string when there is none;
// readDesktopEntry takes the empty result as "not installed" for TryExec.
QString programPath(const QString &program)
{
    if (program.isEmpty())
        return QString();
    // A name with a slash is never searched for in PATH; a relative one is resolved against this
    // process's working directory.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// Returns the program and its arguments, or an empty list when the line cannot be split, so
// callers must check before taking the first element.
QStringList splitExec(const QString &exec, const QString &icon, const QString &name, const QString &file)
{
    // GIO's expansion for a start without files or addresses: the
    // expansions are shell-quoted, then the whole line is split.
    QString line;
    line.reserve(exec.size());
    // Quoting keeps an expansion in one piece through the split below: a name like Bob's Editor
    // stays a single argument despite its space and apostrophe.
    auto quoted = [](const QString &text) {
        gchar *q = g_shell_quote(text.toUtf8().constData());
        const QString out = QString::fromUtf8(q);
        g_free(q);
        return out;
    };
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A lone % at the very end has no code after it and is copied literally.
        if (c != QLatin1Char('%') || i + 1 >= exec.size()) {
            line += c;
            continue;
        }
        switch (exec.at(++i).unicode()) {
        case '%': line += QLatin1Char('%'); break;
        case 'i':
            // %i becomes two arguments, --icon and the value; without an icon both are left out,
            // so --icon never swallows the next argument.
            if (!icon.isEmpty())
                line += QStringLiteral("--icon ") + quoted(icon);
            break;
        case 'c':
            if (!name.isEmpty())
                line += quoted(name);
            break;
        case 'k':
            if (!file.isEmpty())
                line += quoted(file);
            break;
        default: break;   // %f %F %u %U without files, and the deprecated codes
        }
    }
    QStringList out;
    gint argc = 0;
    gchar **argv = nullptr;
    // An unclosed quote or a blank line fails here. argv is not set then, so there is nothing to
    // free.
    if (!g_shell_parse_argv(line.toUtf8().constData(), &argc, &argv, nullptr))
        return out;
    for (gint i = 0; i < argc; ++i)
        out << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return out;
}

GioEntry readGioEntry(const QString &file)
{
    GioEntry out;
    // GIO opens the file and reads it to its end: a FIFO, a device or a
    // huge file in an entry's place is never handed to it.
    if (regularfile::check(file, kMaxDesktopEntryBytes) != regularfile::Result::Read)
        return out;
    GDesktopAppInfo *info = g_desktop_app_info_new_from_filename(QFile::encodeName(file).constData());
    if (!info)
        return out;
    GAppInfo *app = G_APP_INFO(info);
    out.loads = true;
    out.shown = g_app_info_should_show(app) && !g_desktop_app_info_get_is_hidden(info);
    // For strings the caller owns. A missing key gives null, which turns into an empty QString,
    // and g_free accepts null.
    auto take = [](gchar *s) {
        const QString v = QString::fromUtf8(s);
        g_free(s);
        return v;
    };
    // The launch expands %c to the localised name, %i to the Icon key, %k
    // to the file it was made from.
    const char *exec = g_app_info_get_commandline(app);
    // The command line, name and file name still belong to info, so they are copied and not passed
    // to take.
    if (exec && *exec)
        out.command = splitExec(QString::fromUtf8(exec), take(g_desktop_app_info_get_locale_string(info, "Icon")),
                                QString::fromUtf8(g_app_info_get_name(app)),
                                QString::fromUtf8(g_desktop_app_info_get_filename(info)));
    out.workingDirectory = take(g_desktop_app_info_get_string(info, "Path"));
    // Must come after the last use of exec and app: app is only a cast of info and holds no
    // reference of its own.
    g_object_unref(info);
    return out;
}

// Returns the pairs in file order with repeated keys kept; the caller decides which one wins.
QList<QPair<QString, QString>> readDesktopGroup(const QString &file)
{
    QList<QPair<QString, QString>> pairs;
    QByteArray bytes;
    const regularfile::Result r = regularfile::read(file, kMaxDesktopEntryBytes, &bytes);
    if (r != regularfile::Result::Read) {
        // A missing file gives an empty list silently; other failures are logged too.
        if (r != regularfile::Result::Missing)
            qWarning().noquote() << "desktop entry: skipped" << regularfile::describe(r, kMaxDesktopEntryBytes);
        return pairs;
    }
    bool inMain = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // Any other group header switches reading off, so the Name or Exec of a [Desktop
            // Action ...] group cannot replace the main one.
            inMain = line == "[Desktop Entry]";
            continue;
        }
        if (!inMain)
            continue;
        // Only the first = separates: Exec=env A=b app gives the value "env A=b app". A line that
        // starts with = has no key and is dropped.
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        // Trimming comes before unescaping, so a leading space written as \s survives.
        pairs.append({QString::fromUtf8(line.left(eq).trimmed()),
                      unescapeValue(QString::fromUtf8(line.mid(eq + 1).trimmed()))});
    }
    return pairs;
}

// The early returns still hand back the file, names, icon and Exec read so far; only the fields
// resolved later stay unset.
DesktopEntry readDesktopEntry(const QString &file)
{
    DesktopEntry e;
    e.file = QFileInfo(file).absoluteFilePath();
    QString type, tryExec;
    bool hidden = false;
    for (const auto &pair : readDesktopGroup(file)) {
        const QString &key = pair.first;
        const QString &value = pair.second;
        if (key == QLatin1String("Name")) {
            e.name = value;
            // Puts the unlocalised name ahead of the translations gathered so far, wherever its
            // line stands in the file.
            e.names.prepend(value);
        } else if (key.startsWith(QLatin1String("Name["))) {
            e.names << value;
            // 6 is the five characters of "Name[" plus the closing bracket: "Name[de]" has 8, so 2
            // are taken from position 5, "de".
            if (key.endsWith(QLatin1Char(']')))
                e.localisedNames.insert(key.mid(5, key.size() - 6), value);
        } else if (key == QLatin1String("Icon")) {
            e.icon = value;
        } else if (key == QLatin1String("Exec")) {
            e.exec = value;
        } else if (key == QLatin1String("Path")) {
            e.path = value;
        } else if (key == QLatin1String("Type")) {
            type = value;
        } else if (key == QLatin1String("TryExec")) {
            tryExec = value;
        } else if (key == QLatin1String("Hidden")) {
            hidden = isTrue(value);
        }
    }
    if (type != QLatin1String("Application") || hidden || e.exec.isEmpty())
        return e;
    if (!tryExec.isEmpty()) {
        e.tryProgram = programPath(tryExec);
        if (e.tryProgram.isEmpty())
            return e;
    }
    // Exec is unescaped twice, first as a key file value and now by shell rules: \\$HOME inside
    // double quotes in the file is \$HOME here and $HOME after the split.
    const QStringList argv = splitExec(e.exec, e.icon, menuName(e.localisedNames, e.name), e.file);
    if (argv.isEmpty())
        return e;
    e.program = programPath(argv.first());
    e.arguments = argv.mid(1);
    const QStringList real = realCommand(argv);
    // When realCommand returns the line unchanged, the path already found is reused and no second
    // lookup is made.
    e.realProgram = real == argv ? e.program : programPath(real.first());
    return e;
}

} // namespace platform
