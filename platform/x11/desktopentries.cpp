#include "platform/desktopentries.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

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

QStringList dataDirs()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    dirs << home;
    QString rest = qEnvironmentVariable("XDG_DATA_DIRS");
    if (rest.isEmpty())
        rest = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &d : rest.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << d;
    return dirs;
}

} // namespace

QStringList splitExec(const QString &exec)
{
    // Tokens are separated by blanks; a double-quoted token keeps its blanks
    // and takes \" \` \$ \\ as escapes.
    QStringList tokens;
    QString cur;
    bool inToken = false, quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                cur += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = inToken = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inToken)
                tokens << cur;
            cur.clear();
            inToken = false;
        } else {
            cur += c;
            inToken = true;
        }
    }
    if (inToken)
        tokens << cur;

    // Field codes: a token that is only a code goes, a code inside a token is
    // removed, "%%" is a percent sign.
    QStringList out;
    for (const QString &t : tokens) {
        if (t.size() == 2 && t.at(0) == QLatin1Char('%') && t.at(1) != QLatin1Char('%'))
            continue;
        QString a;
        for (int i = 0; i < t.size(); ++i) {
            if (t.at(i) == QLatin1Char('%') && i + 1 < t.size()) {
                if (t.at(i + 1) == QLatin1Char('%'))
                    a += QLatin1Char('%');
                ++i;
                continue;
            }
            a += t.at(i);
        }
        out << a;
    }
    return out;
}

QList<QPair<QString, QString>> readDesktopGroup(const QString &file)
{
    QList<QPair<QString, QString>> pairs;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return pairs;
    if (f.size() > kMaxDesktopEntryBytes) {
        qWarning() << "desktop entry: skipped a file of" << f.size() << "bytes";
        return pairs;
    }
    QTextStream in(&f);
    in.setCodec("UTF-8");
    bool inMain = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        pairs.append({line.left(eq).trimmed(), unescapeValue(line.mid(eq + 1).trimmed())});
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
    const QStringList argv = splitExec(e.exec);
    if (argv.isEmpty())
        return e;
    e.program = resolveProgram(argv.first());
    e.arguments = argv.mid(1);
    return e;
}

QList<DesktopEntry> installedApplications()
{
    QList<DesktopEntry> result;
    QSet<QString> seen;
    for (const QString &dir : dataDirs()) {
        const QString apps = dir + QStringLiteral("/applications");
        if (!QFileInfo(apps).isDir())
            continue;
        QStringList files;
        QDirIterator it(apps, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString &file : files) {
            QString id = QDir(apps).relativeFilePath(file);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            seen.insert(id);   // a hidden entry still hides the same id further down
            DesktopEntry e = readDesktopEntry(file);
            e.id = id;
            if (e.isValid())
                result << e;
        }
    }
    return result;
}

DesktopEntry findApplication(const QStringList &names)
{
    for (const DesktopEntry &e : installedApplications()) {
        const QString lastPart = e.id.section(QLatin1Char('.'), -1);
        for (const QString &n : names) {
            if (e.id.compare(n, Qt::CaseInsensitive) == 0 || lastPart.compare(n, Qt::CaseInsensitive) == 0)
                return e;
            for (const QString &en : e.names)
                if (en.compare(n, Qt::CaseInsensitive) == 0)
                    return e;
        }
    }
    return DesktopEntry();
}

bool isSessionOrPowerCommand(const QStringList &argv)
{
    static const QStringList tools = {
        "systemctl", "loginctl", "shutdown", "poweroff", "reboot", "halt", "telinit", "init",
        "pm-suspend", "pm-hibernate", "pm-suspend-hybrid", "zzz", "gnome-session-quit",
        "xfce4-session-logout", "lxqt-leave", "lxsession-logout", "lxde-logout", "mate-session-save",
        "cinnamon-session-quit", "budgie-session-quit", "pkexec", "sudo", "su", "doas"};
    static const QStringList verbs = {
        "poweroff", "power-off", "power_off", "reboot", "shutdown", "shut-down", "suspend",
        "hibernate", "hybrid-sleep", "logout", "log-out", "logoff", "log-off", "session-quit",
        "terminate-session", "kill-session", "ksmserver"};
    if (argv.isEmpty())
        return false;
    if (tools.contains(QFileInfo(argv.first()).fileName()))
        return true;
    // The verbs among the arguments only: a program's own name may hold one.
    for (const QString &word : argv.mid(1)) {
        const QString w = word.toLower();
        for (const QString &v : verbs)
            if (w.contains(v))
                return true;
    }
    return false;
}

bool isSessionOrPowerEntry(const DesktopEntry &entry)
{
    if (!entry.tryProgram.isEmpty() && isSessionOrPowerCommand({entry.tryProgram}))
        return true;
    return isSessionOrPowerCommand(QStringList{entry.program} + splitExec(entry.exec).mid(1));
}

DesktopEntry installedApplicationFor(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return DesktopEntry();
    DesktopEntry found;
    if (t.startsWith(QLatin1Char('/'))) {
        const QString wanted = QFileInfo(t).canonicalFilePath();
        if (wanted.isEmpty())
            return DesktopEntry();
        const bool entryFile = t.endsWith(QLatin1String(".desktop"));
        for (const DesktopEntry &e : installedApplications()) {
            const bool hit = entryFile ? QFileInfo(e.file).canonicalFilePath() == wanted
                                       : QFileInfo(e.program).canonicalFilePath() == wanted
                                             || (!e.tryProgram.isEmpty()
                                                 && QFileInfo(e.tryProgram).canonicalFilePath() == wanted);
            if (hit) {
                found = e;
                break;
            }
        }
    } else if (!t.contains(QLatin1Char('/'))) {
        QString id = t;
        if (id.endsWith(QLatin1String(".desktop")))
            id.chop(int(qstrlen(".desktop")));
        found = findApplication({id});
    }
    if (found.isValid() && isSessionOrPowerEntry(found))
        return DesktopEntry();
    return found;
}

} // namespace platform
