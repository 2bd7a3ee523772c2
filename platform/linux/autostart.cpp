// Auto-start through the XDG autostart folder of the user. The machine-wide
// folder (/etc/xdg/autostart) is not the user's to write, so only the user's
// entry is used.
#include "platform/autostart.h"
#include "platform/desktopentries.h"
#include "platform/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

const char kEntryName[] = "ambertide.desktop";

QString configHome()
{
    // The base directory spec: an unset or relative XDG_CONFIG_HOME is ignored.
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString &programOverride()
{
    static QString program;
    return program;
}

QString thisProgram()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
}

// A path as Qt decodes it names the file only when it was valid UTF-8: the
// bytes of an invalid sequence come back as U+FFFD.
bool possibleFor(const QString &program)
{
    return !program.contains(QChar::ReplacementCharacter) && !program.contains(QLatin1Char('%'));
}

bool sameProgram(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The program an entry's Exec line starts (unquoted, unescaped); empty when
// the file cannot be read or has no Exec.
QString entryProgram(const QString &file)
{
    const DesktopEntry e = readDesktopEntry(file);
    return splitExec(e.exec).value(0);
}

bool entryEnabled(const QString &file)
{
    if (!QFileInfo(file).isReadable())
        return false;
    for (const auto &pair : readDesktopGroup(file)) {
        const QString &key = pair.first;
        const QString value = pair.second.toLower();
        if ((key == QLatin1String("Hidden") && value == QLatin1String("true"))
            || (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false")))
            return false;
    }
    return true;
}

void fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QByteArray entryText(const QString &program)
{
    QByteArray text;
    text += "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=Ambertide\n";
    text += "Comment=Voice mouse companion\n";
    text += "Exec=" + autoStartExecValue(program).toUtf8() + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

} // namespace

QString autoStartEntryPath()
{
    return configHome() + QStringLiteral("/autostart/") + QLatin1String(kEntryName);
}

QString autoStartExecValue(const QString &program)
{
    // Quoting rules of the Exec key: an argument holding a reserved character
    // goes in double quotes, inside which " ` $ and \ take a backslash; a
    // percent sign is doubled (field codes). The whole value is then escaped
    // as a string of the file (\ -> \\, newline -> \n, tab -> \t, CR -> \r).
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg;
    bool quote = false;
    for (const QChar c : program) {
        if (reserved.contains(c))
            quote = true;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            arg += QLatin1Char('\\');
        arg += c;
    }
    if (!quote)
        arg = program;   // nothing to escape without quotes
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (quote)
        arg = QLatin1Char('"') + arg + QLatin1Char('"');

    QString value;
    for (const QChar c : arg) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c; break;
        }
    }
    return value;
}

bool autoStartPossible() { return possibleFor(thisProgram()); }

void setAutoStartProgram(const QString &program) { programOverride() = program; }

bool isAutoStartOn()
{
    const QString file = autoStartEntryPath();
    return QFileInfo::exists(file) && entryEnabled(file) && sameProgram(entryProgram(file), thisProgram());
}

bool setAutoStart(bool on, QString *error)
{
    const QString file = autoStartEntryPath();
    const QString program = thisProgram();

    if (!on) {
        if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
            return true;
        if (!sameProgram(entryProgram(file), program))
            return true;   // another program's entry, or one we cannot read: not ours to remove
        if (!QFile::remove(file)) {
            fail(error, QStringLiteral("cannot remove %1").arg(file));
            return false;
        }
        return true;
    }

    if (!possibleFor(program)) {
        // An entry the desktop cannot load would only look like auto-start:
        // write none, and take away one of ours written before.
        if (sameProgram(entryProgram(file), program))
            QFile::remove(file);
        fail(error, QStringLiteral("this program's path is not valid UTF-8 or holds a %: the desktop cannot start it from an entry"));
        return false;
    }
    const QByteArray text = entryText(program);
    const QString dir = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(dir)) {
        fail(error, QStringLiteral("cannot create the folder %1").arg(dir));
        return false;
    }
    // An entry already in place is not touched; the old one stays until the
    // new one is on the disk whole.
    const wholefile::Result written = wholefile::replace(file, text);
    if (!written.ok()) {
        fail(error, QStringLiteral("cannot write %1: %2").arg(file, written.error));
        return false;
    }
    return true;
}

} // namespace platform
