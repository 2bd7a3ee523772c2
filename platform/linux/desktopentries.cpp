// GLib's headers come before Qt's ("signals" is a Qt macro).
#include <glib.h>

#include "platform/desktopentries.h"
#include "platform/installedsoftware.h"
#include "platform/regularfile.h"

#include <QDebug>
#include <QDir>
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
        if (c != QLatin1Char('\\') || i + 1 >= v.size()) {
            out += c;
            continue;
        }
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: out += QLatin1Char('\\'); out += n; break;
        }
    }
    return out;
}

bool isTrue(const QString &v) { return v.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

QString resolveProgram(const QString &program)
{
    if (program.isEmpty())
        return QString();
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

QStringList splitExec(const QString &exec, const QString &icon, const QString &name, const QString &file)
{
    // GIO's expansion for a start without files or addresses: the
    // expansions are shell-quoted, then the whole line is split.
    QString line;
    line.reserve(exec.size());
    auto quoted = [](const QString &text) {
        gchar *q = g_shell_quote(text.toUtf8().constData());
        const QString out = QString::fromUtf8(q);
        g_free(q);
        return out;
    };
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (c != QLatin1Char('%') || i + 1 >= exec.size()) {
            line += c;
            continue;
        }
        switch (exec.at(++i).unicode()) {
        case '%': line += QLatin1Char('%'); break;
        case 'i':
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
    if (!g_shell_parse_argv(line.toUtf8().constData(), &argc, &argv, nullptr))
        return out;
    for (gint i = 0; i < argc; ++i)
        out << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return out;
}

namespace {

bool isEnv(const QString &program) { return QFileInfo(program).fileName() == QLatin1String("env"); }

} // namespace

QStringList realCommand(const QStringList &argv)
{
    QStringList cmd = argv;
    while (!cmd.isEmpty() && isEnv(cmd.first())) {
        // GNU env: options, then NAME=value assignments, then the program.
        QStringList rest = cmd.mid(1);
        bool readable = true;
        while (!rest.isEmpty() && readable) {
            const QString a = rest.first();
            if (a == QLatin1String("--")) {
                rest.removeFirst();
                break;
            }
            if (a == QLatin1String("-") || a == QLatin1String("--ignore-environment") || a == QLatin1String("--null")
                || a == QLatin1String("--debug") || a.startsWith(QLatin1String("--unset="))
                || a.startsWith(QLatin1String("--chdir=")) || a.startsWith(QLatin1String("--default-signal"))
                || a.startsWith(QLatin1String("--ignore-signal")) || a.startsWith(QLatin1String("--block-signal"))) {
                rest.removeFirst();
            } else if (a == QLatin1String("--unset") || a == QLatin1String("--chdir")) {
                rest = rest.mid(2);
            } else if (a.startsWith(QLatin1String("--split-string"))) {
                // The string is split into words that come first.
                const int eq = a.indexOf(QLatin1Char('='));
                const QString words = eq > 0 ? a.mid(eq + 1) : rest.value(1);
                rest = splitExec(QString(words).replace(QLatin1Char('%'), QLatin1String("%%")))
                       + rest.mid(eq > 0 ? 1 : 2);
            } else if (a.startsWith(QLatin1String("--"))) {
                readable = false;
            } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
                // A cluster of short options: -i -0 -v alone, -u -C -S take
                // the rest of the word or the next word.
                rest.removeFirst();
                for (int i = 1; i < a.size(); ++i) {
                    const QChar o = a.at(i);
                    if (o == QLatin1Char('i') || o == QLatin1Char('0') || o == QLatin1Char('v'))
                        continue;
                    if (o == QLatin1Char('u') || o == QLatin1Char('C') || o == QLatin1Char('S')) {
                        QString value = a.mid(i + 1);
                        if (value.isEmpty() && !rest.isEmpty())
                            value = rest.takeFirst();
                        if (o == QLatin1Char('S'))
                            rest = splitExec(value.replace(QLatin1Char('%'), QLatin1String("%%"))) + rest;
                        break;
                    }
                    readable = false;
                    break;
                }
            } else {
                break;
            }
        }
        while (readable && !rest.isEmpty() && rest.first().contains(QLatin1Char('=')))
            rest.removeFirst();
        if (!readable || rest.isEmpty())
            return cmd;   // env would fail, or only print the environment
        cmd = rest;
    }
    return cmd;
}

QList<QPair<QString, QString>> readDesktopGroup(const QString &file)
{
    QList<QPair<QString, QString>> pairs;
    QByteArray bytes;
    const regularfile::Result r = regularfile::read(file, kMaxDesktopEntryBytes, &bytes);
    if (r != regularfile::Result::Read) {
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
            inMain = line == "[Desktop Entry]";
            continue;
        }
        if (!inMain)
            continue;
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        pairs.append({QString::fromUtf8(line.left(eq).trimmed()),
                      unescapeValue(QString::fromUtf8(line.mid(eq + 1).trimmed()))});
    }
    return pairs;
}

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
            e.names.prepend(value);
        } else if (key.startsWith(QLatin1String("Name["))) {
            e.names << value;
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
        } else if (key == QLatin1String("NoDisplay")) {
            e.noDisplay = isTrue(value);
        } else if (key == QLatin1String("OnlyShowIn")) {
            e.onlyShowIn = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        } else if (key == QLatin1String("NotShowIn")) {
            e.notShowIn = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    if (type != QLatin1String("Application") || hidden || e.exec.isEmpty())
        return e;
    if (!tryExec.isEmpty()) {
        e.tryProgram = resolveProgram(tryExec);
        if (e.tryProgram.isEmpty())
            return e;
    }
    const QStringList argv = splitExec(e.exec, e.icon, menuName(e.localisedNames, e.name), e.file);
    if (argv.isEmpty())
        return e;
    e.program = resolveProgram(argv.first());
    e.arguments = argv.mid(1);
    const QStringList real = realCommand(argv);
    e.realProgram = real == argv ? e.program : resolveProgram(real.first());
    return e;
}

} // namespace platform
