// What a command line would really do: end the session or power off, or run
// whatever its arguments say (a shell). Judged on the command GIO runs
// (splitExec) after env has been taken off (realCommand).
#include "platform/desktopentries.h"
#include "platform/installedsoftware.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

namespace {

QString baseName(const QString &word) { return word.section(QLatin1Char('/'), -1); }

bool isShell(const QString &word)
{
    static const QStringList shells = {"sh", "bash", "dash", "ash", "zsh", "ksh", "ksh93", "mksh", "pdksh", "oksh",
                                       "yash", "csh", "tcsh", "fish", "rc", "es", "elvish", "nu", "xonsh",
                                       "busybox", "toybox"};
    return shells.contains(baseName(word));
}

bool isSessionOrPowerTool(const QString &word)
{
    static const QStringList tools = {
        "systemctl", "loginctl", "shutdown", "poweroff", "reboot", "halt", "telinit", "init",
        "pm-suspend", "pm-hibernate", "pm-suspend-hybrid", "zzz", "gnome-session-quit",
        "xfce4-session-logout", "lxqt-leave", "lxsession-logout", "lxde-logout", "mate-session-save",
        "cinnamon-session-quit", "budgie-session-quit", "pkexec", "sudo", "su", "doas",
        "kill", "pkill", "killall", "skill"};
    return tools.contains(baseName(word));
}

// A verb of ending or sleeping, or a power or session service on D-Bus
// (its bus name, interface or object path).
bool namesSessionOrPower(const QString &word)
{
    static const QStringList verbs = {
        "poweroff", "power-off", "power_off", "reboot", "shutdown", "shut-down", "suspend",
        "hibernate", "hybrid-sleep", "logout", "log-out", "logoff", "log-off", "session-quit",
        "terminate-session", "kill-session", "terminate-user", "kill-user", "terminate-seat", "kill-seat",
        "ksmserver"};
    static const QStringList services = {
        "org.freedesktop.login1", "org.freedesktop.systemd1", "org.freedesktop.consolekit",
        "org.freedesktop.powermanagement", "org.freedesktop.upower", "org.freedesktop.hal",
        "sessionmanager", "org.kde.shutdown", "org.kde.logoutprompt", "org.kde.leavemodule",
        "org.xfce.session", "org.lxqt.session", "org.gnome.shell.sessionmode"};
    const QString w = word.toLower().replace(QLatin1Char('/'), QLatin1Char('.'));
    for (const QString &v : verbs)
        if (w.contains(v))
            return true;
    for (const QString &s : services)
        if (w.contains(s))
            return true;
    return false;
}

// The command line a shell is given with -c, when it has one.
QStringList shellLine(const QStringList &cmd)
{
    if (cmd.isEmpty() || !isShell(cmd.first()))
        return QStringList();
    for (int i = 1; i + 1 < cmd.size(); ++i)
        if (cmd.at(i).startsWith(QLatin1Char('-')) && cmd.at(i).mid(1).contains(QLatin1Char('c')))
            return splitExec(QString(cmd.at(i + 1)).replace(QLatin1Char('%'), QLatin1String("%%")));
    return QStringList();
}

// A script interpreter given its program on the command line (python -c,
// perl -e, ...): the short options that take inline code, per interpreter.
bool isInlineCode(const QStringList &cmd)
{
    static const QList<QPair<QRegularExpression, QString>> inline_ = {
        {QRegularExpression(QStringLiteral("^(python[0-9.]*|pypy[0-9.]*|gjs)$")), QStringLiteral("c")},
        {QRegularExpression(QStringLiteral("^(perl[0-9.]*|ruby[0-9.]*|lua[0-9.]*|luajit)$")), QStringLiteral("eE")},
        {QRegularExpression(QStringLiteral("^(node|nodejs)$")), QStringLiteral("ep")},
        {QRegularExpression(QStringLiteral("^php[0-9.]*$")), QStringLiteral("r")}};
    if (cmd.isEmpty())
        return false;
    const QString program = baseName(cmd.first());
    for (const auto &rule : inline_) {
        if (!rule.first.match(program).hasMatch())
            continue;
        for (const QString &a : cmd.mid(1)) {
            if (!a.startsWith(QLatin1Char('-')))
                return false;   // a script file: the options after it are its own
            if (a == QLatin1String("--eval") || a == QLatin1String("--print") || a == QLatin1String("--command"))
                return true;
            if (a.startsWith(QLatin1String("--")))
                continue;
            for (const QChar o : a.mid(1))
                if (rule.second.contains(o))
                    return true;
        }
    }
    return false;
}

} // namespace

bool isSessionOrPowerCommand(const QStringList &argv)
{
    const QStringList cmd = realCommand(argv);
    if (cmd.isEmpty())
        return false;
    if (isSessionOrPowerTool(cmd.first()))
        return true;
    // Among the arguments: a tool given to another program to run, a verb,
    // a D-Bus service. The program's own name may hold a verb, and "init"
    // is a common word of other programs ("git init").
    for (const QString &word : cmd.mid(1))
        if ((isSessionOrPowerTool(word) && word != QLatin1String("init")) || namesSessionOrPower(word))
            return true;
    const QStringList line = shellLine(cmd);
    return !line.isEmpty() && isSessionOrPowerCommand(line);
}

bool isSessionOrPowerEntry(const DesktopEntry &entry)
{
    if (!entry.tryProgram.isEmpty() && isSessionOrPowerCommand({entry.tryProgram}))
        return true;
    return isSessionOrPowerCommand(entry.command());
}

bool isInterpreterCommand(const QStringList &argv)
{
    const QStringList cmd = realCommand(argv);
    if (cmd.isEmpty())
        return false;
    if (baseName(cmd.first()) == QLatin1String("env") || isInlineCode(cmd))
        return true;
    for (const QString &word : cmd)
        if (isShell(word))
            return true;
    return false;
}

bool isInterpreterProgram(const QString &program)
{
    static const QRegularExpression others(QStringLiteral(
        "^(env|flatpak|snap|python[0-9.]*|pypy[0-9.]*|perl[0-9.]*|ruby[0-9.]*|node|nodejs|lua[0-9.]*|luajit|"
        "php[0-9.]*|tclsh[0-9.]*|wish[0-9.]*|gjs|java|mono|wine|wine64|xdg-open|gio|nohup|setsid|nice|ionice|"
        "timeout|stdbuf|xargs|exec)$"));
    const QString name = baseName(program);
    return isShell(name) || others.match(name).hasMatch();
}

bool isOutsideAllowedEntry(const DesktopEntry &entry)
{
    if (!entry.isValid() || entry.noDisplay
        || !isForDesktop(entry.onlyShowIn, entry.notShowIn, qEnvironmentVariable("XDG_CURRENT_DESKTOP")))
        return false;
    return !isInterpreterCommand(entry.command()) && !isSessionOrPowerEntry(entry);
}

} // namespace platform
