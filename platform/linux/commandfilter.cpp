// What a command line really runs, for the two rules: text from outside may
// start applications only, the user's own commands start as written except
// a power or session action. Both look at the command GIO runs for an entry
// (readGioEntry) or the one the user wrote, through one table of the
// programs that run others, launch, interpret code, call D-Bus, power off,
// end the session or change the user. Any other program's arguments are its
// own: they are never searched for words.
#include "platform/desktopentries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QRegularExpression>
#include <QVector>

#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {

// Wrappers within wrappers (env env nice ...) are followed this deep; a
// deeper command is refused from outside and counts as a power action.
constexpr int kMaxDepth = 12;

enum class Kind {
    Env,          // NAME=value assignments, then the program; or its own options
    Flatpak,      // "run <app-id>" starts an application
    Wrapper,      // runs its operands as a program (nice, nohup, timeout, ...)
    Launcher,     // starts another entry or the desktop's handler (gtk-launch, gio, xdg-open, ...)
    Terminal,     // runs a command given to it in a terminal
    Shell,        // code after -c, or a script file
    Interpreter,  // inline code, or a script file
    DBusClient,   // calls what its arguments name on D-Bus
    PowerTool,    // powers off, reboots, suspends or ends the session whatever its arguments
    VerbTool,     // systemctl, loginctl: power and session verbs among many others
    Privilege,    // runs a command as another user
    Killer,       // ends other programs, the whole session too
};

// How a shell or an interpreter reads its command line.
struct Grammar {
    const char *codeShort;      // options that give it code (-c 'code'; also in a cluster: -lc)
    const char *valueShort;     // take the rest of the word or the next word
    const char *attachedShort;  // take the rest of the word only (perl -l, sed -i)
    const char *fileShort;      // their value is the program file (awk -f)
    QStringList codeLong, valueLong, fileLong;   // long options, without "--"
    bool plusOptions;           // +o name as well as -o name
    bool textOperand;           // the first operand is program text unless an option gave the program
    const char *numberShort = "";   // take the octal digits after them (perl -l015, -0777, -0x1f)
};

struct Tool {
    Kind kind;
    const Grammar *grammar;
    bool multiCall;     // runs what the name it is started under says (busybox)
    const char *names;  // blank-separated; a name may carry a version ("python3.11", "kioclient5")
};

const QVector<Tool> &tools()
{
    static const Grammar sh{"c", "oO", "", "", {}, {"rcfile", "init-file"}, {}, true, false};
    static const Grammar fish{"cC", "do", "", "", {"command", "init-command"},
                              {"debug", "debug-output", "features", "profile", "profile-startup"}, {}, false, false};
    static const Grammar nu{"ce", "mI", "", "", {"commands", "execute"},
                            {"config", "env-config", "log-level", "log-target", "table-mode", "include-path",
                             "plugin-config", "threads"}, {}, false, false};
    static const Grammar otherShell{"c", "", "", "", {"command"}, {}, {}, false, false};
    static const Grammar python{"cm", "WXQ", "", "", {}, {"check-hash-based-pycs"}, {}, false, false};
    static const Grammar perl{"eEmM", "", "CDdFIix", "", {}, {}, {}, false, false, "0l"};
    static const Grammar ruby{"e", "ICErF", "xWTK0", "", {},
                              {"encoding", "external-encoding", "internal-encoding", "enable", "disable", "dump"}, {},
                              false, false};
    static const Grammar node{"ep", "rC", "", "", {"eval", "print"},
                              {"require", "import", "loader", "experimental-loader", "conditions", "inspect-port",
                               "title", "input-type", "env-file"}, {}, false, false};
    static const Grammar php{"rBRE", "cdz", "", "fF", {"run", "process-begin", "process-code", "process-end"},
                             {"php-ini", "define", "zend-extension"}, {"file", "process-file"}, false, false};
    static const Grammar lua{"e", "lj", "", "", {}, {}, {}, false, false};
    static const Grammar gjs{"c", "I", "", "m", {"command"},
                             {"include-path", "coverage-prefix", "coverage-output", "profile"}, {"module"}, false, false};
    static const Grammar tcl{"", "", "", "", {}, {}, {}, false, false};
    static const Grammar expect{"c", "D", "", "f", {}, {}, {}, false, false};
    static const Grammar awk{"e", "vFWl", "", "fEi", {"source"}, {"assign", "field-separator", "load"},
                             {"file", "exec", "include"}, false, true};
    static const Grammar sed{"e", "l", "i", "f", {"expression"}, {"line-length"}, {"file"}, false, true};

    static const QVector<Tool> table = {
        {Kind::Env, nullptr, false, "env"},
        {Kind::Flatpak, nullptr, false, "flatpak"},
        {Kind::Wrapper, nullptr, true, "busybox toybox"},
        {Kind::Wrapper, nullptr, false,
         "nice ionice nohup setsid timeout stdbuf xargs systemd-run systemd-inhibit flatpak-spawn snap chrt taskset "
         "numactl unshare nsenter chroot setpriv prlimit setarch linux32 linux64 time strace ltrace valgrind gdb "
         "catchsegv firejail bwrap aa-exec sg newgrp script watch flock parallel dbus-launch dbus-run-session "
         "xvfb-run startx xinit ssh sshpass torsocks proxychains proxychains4 tsocks optirun primusrun prime-run "
         "vglrun gamemoderun mangohud pasuspender padsp aoss fakeroot fakechroot faketime eatmydata cgexec schedtool "
         "trickle chpst tini dumb-init screen tmux dtach abduco byobu kstart gio-launch-desktop distrobox-enter "
         "toolbox start-stop-daemon daemonize"},
        {Kind::Launcher, nullptr, false,
         "gtk-launch gtk4-launch gio dex exo-open xdg-open kde-open kioclient gvfs-open mimeopen run-mailcap"},
        {Kind::Terminal, nullptr, false,
         "xterm uxterm lxterm koi8rxterm x-terminal-emulator gnome-terminal gnome-terminal.wrapper konsole "
         "xfce4-terminal xfce4-terminal.wrapper mate-terminal lxterminal qterminal terminator tilix kitty alacritty "
         "foot footclient urxvt urxvtc rxvt rxvt-unicode st stterm sakura terminology guake tilda kgx gnome-console "
         "ptyxis deepin-terminal cool-retro-term roxterm eterm aterm mlterm termit lilyterm"},
        {Kind::Shell, &sh, false, "sh bash dash ash zsh ksh ksh93 mksh pdksh oksh lksh posh yash"},
        {Kind::Shell, &fish, false, "fish"},
        {Kind::Shell, &nu, false, "nu"},
        {Kind::Shell, &otherShell, false, "csh tcsh rc es elvish xonsh"},
        {Kind::Interpreter, &python, false, "python python2 python3 pypy pypy3"},
        {Kind::Interpreter, &perl, false, "perl"},
        {Kind::Interpreter, &ruby, false, "ruby"},
        {Kind::Interpreter, &node, false, "node nodejs"},
        {Kind::Interpreter, &php, false, "php"},
        {Kind::Interpreter, &lua, false, "lua luajit"},
        {Kind::Interpreter, &gjs, false, "gjs"},
        {Kind::Interpreter, &tcl, false, "tclsh wish"},
        {Kind::Interpreter, &expect, false, "expect"},
        {Kind::Interpreter, &awk, false, "awk gawk mawk nawk original-awk"},
        {Kind::Interpreter, &sed, false, "sed gsed"},
        {Kind::DBusClient, nullptr, false, "gdbus dbus-send qdbus qdbus-qt busctl mdbus2"},
        {Kind::PowerTool, nullptr, false,
         "poweroff reboot halt shutdown telinit init systemd pm-suspend pm-hibernate pm-suspend-hybrid zzz ZZZ s2ram "
         "s2disk s2both hibernate gnome-session-quit xfce4-session-logout lxqt-leave lxsession-logout lxde-logout "
         "mate-session-save cinnamon-session-quit budgie-session-quit"},
        {Kind::VerbTool, nullptr, false, "systemctl loginctl"},
        {Kind::Privilege, nullptr, false,
         "sudo sudoedit su doas pkexec run0 runuser gksu gksudo kdesu kdesudo lxqt-sudo beesu"},
        {Kind::Killer, nullptr, false, "kill pkill killall killall5 skill"},
    };
    return table;
}

struct Names {
    QHash<QString, const Tool *> tool;
    QStringList all;
};

const Names &names()
{
    static const Names n = [] {
        Names out;
        for (const Tool &t : tools())
            for (const QString &name : QString::fromLatin1(t.names).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                out.tool.insert(name, &t);
                out.all << name;
            }
        return out;
    }();
    return n;
}

QString baseName(const QString &word) { return word.section(QLatin1Char('/'), -1); }

// The table's tool of a program name, also with a version behind it.
const Tool *toolNamed(const QString &name)
{
    const Names &n = names();
    if (const Tool *t = n.tool.value(name))
        return t;
    QString bare = name;
    while (!bare.isEmpty() && (bare.back().isDigit() || bare.back() == QLatin1Char('.')))
        bare.chop(1);
    return bare.isEmpty() || bare == name ? nullptr : n.tool.value(bare);
}

using FileId = QPair<quint64, quint64>;   // device, inode

bool fileId(const QString &path, FileId *id)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *id = FileId(quint64(st.st_dev), quint64(st.st_ino));
    return true;
}

// The table's tools as files: every name of the table in the folders of the
// search path and the system's program folders. Read again when the search
// path or one of its folders changed.
const Tool *toolWithFile(const QString &path)
{
    FileId wanted;
    if (!fileId(path, &wanted))
        return nullptr;
    static QMutex lock;
    static QString key;
    static QHash<FileId, const Tool *> byFile;
    QStringList dirs = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs << QStringLiteral("/usr/local/sbin") << QStringLiteral("/usr/local/bin") << QStringLiteral("/usr/sbin")
         << QStringLiteral("/usr/bin") << QStringLiteral("/sbin") << QStringLiteral("/bin")
         << QStringLiteral("/lib/systemd") << QStringLiteral("/usr/lib/systemd");
    dirs.removeDuplicates();
    QString now;
    for (const QString &d : qAsConst(dirs)) {
        struct stat st;
        now += d + QLatin1Char('\n');
        if (::stat(QFile::encodeName(d).constData(), &st) == 0)
            now += QString::number(st.st_mtim.tv_sec) + QLatin1Char('.') + QString::number(st.st_mtim.tv_nsec);
        now += QLatin1Char('\n');
    }
    QMutexLocker locked(&lock);
    if (now != key) {
        byFile.clear();
        for (const QString &d : qAsConst(dirs))
            for (const QString &name : names().all) {
                FileId id;
                if (fileId(d + QLatin1Char('/') + name, &id) && !byFile.contains(id))
                    byFile.insert(id, names().tool.value(name));
            }
        key = now;
    }
    return byFile.value(wanted);
}

// What a program word is to the table: by its own name, and by the file it
// starts (the name of the file a link resolves to, or the same file under
// another name). Both count when they differ, except that a multi-call
// program (busybox) started under a name of the table runs what that name
// says. Empty for any other program.
QVector<const Tool *> identities(const QString &word, QString *file = nullptr)
{
    QVector<const Tool *> out;
    const Tool *named = toolNamed(baseName(word));
    const QString path = programPath(word);
    const Tool *byFile = nullptr;
    if (!path.isEmpty()) {
        byFile = toolNamed(QFileInfo(QFileInfo(path).canonicalFilePath()).fileName());
        if (!byFile)
            byFile = toolWithFile(path);
        if (byFile && byFile->multiCall && named)
            byFile = nullptr;
    }
    if (named)
        out << named;
    if (byFile && byFile != named)
        out << byFile;
    if (file)
        *file = path;
    return out;
}

// A Snap application: a program in a snap/bin folder that is the snap
// launcher under the application's name.
bool isSnapApplication(const QString &file)
{
    if (file.isEmpty() || !QFileInfo(file).absolutePath().endsWith(QLatin1String("/snap/bin")))
        return false;
    return QFileInfo(QFileInfo(file).canonicalFilePath()).fileName() == QLatin1String("snap");
}

// A NAME=value word as env takes it: a word with '=' that is no option.
bool isAssignment(const QString &word)
{
    return word.contains(QLatin1Char('=')) && !word.startsWith(QLatin1Char('-'));
}

bool has(const char *letters, QChar c)
{
    const char l = c.toLatin1();
    return l != 0 && std::strchr(letters, l) != nullptr;
}

// What a shell or an interpreter runs: code given on its command line, or a
// program file (with its arguments), or nothing (it reads its standard
// input, which a start from the desktop leaves empty).
struct Program {
    bool code = false;
    QString file;
    QStringList arguments;
};

Program programOf(const Grammar &g, const QStringList &args)
{
    Program p;
    int operand = -1;
    bool fileGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--")) {
            operand = i + 1 < args.size() ? i + 1 : -1;
            break;
        }
        if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2).section(QLatin1Char('='), 0, 0);
            const bool inWord = a.contains(QLatin1Char('='));
            if (g.codeLong.contains(name)) {
                p.code = true;
                return p;
            }
            if (g.fileLong.contains(name)) {
                p.file = inWord ? a.section(QLatin1Char('='), 1) : args.value(++i);
                fileGiven = true;
            } else if (g.valueLong.contains(name) && !inWord) {
                ++i;
            }
            continue;
        }
        const bool option = a.size() > 1
                            && (a.startsWith(QLatin1Char('-')) || (g.plusOptions && a.startsWith(QLatin1Char('+'))));
        if (!option) {
            operand = i;
            break;
        }
        for (int j = 1; j < a.size(); ++j) {
            const QChar c = a.at(j);
            if (has(g.codeShort, c)) {
                p.code = true;
                return p;
            }
            if (has(g.attachedShort, c))
                break;
            if (has(g.numberShort, c)) {
                // The option goes on with the letter after its number: -lwe is -l, -w, -e.
                const bool hex = c == QLatin1Char('0')
                                 && a.mid(j + 1, 1).compare(QLatin1String("x"), Qt::CaseInsensitive) == 0;
                const QString digits = hex ? QStringLiteral("0123456789abcdefABCDEF") : QStringLiteral("01234567");
                if (hex)
                    ++j;
                while (j + 1 < a.size() && digits.contains(a.at(j + 1)))
                    ++j;
                continue;
            }
            if (has(g.valueShort, c) || has(g.fileShort, c)) {
                const QString value = j + 1 < a.size() ? a.mid(j + 1) : args.value(++i);
                if (has(g.fileShort, c)) {
                    p.file = value;
                    fileGiven = true;
                }
                break;
            }
        }
    }
    if (fileGiven) {
        if (operand >= 0)
            p.arguments = args.mid(operand);
    } else if (operand >= 0) {
        if (g.textOperand) {
            p.code = true;   // awk '{...}', sed 's/...'
        } else {
            p.file = args.at(operand);
            p.arguments = args.mid(operand + 1);
        }
    }
    return p;
}

// The program file a shell or an interpreter is given, when it is a regular
// file (a FIFO, /dev/stdin, a folder or a missing file is no program).
QString scriptFile(const QString &script, const QString &workingDirectory)
{
    const QString path = QDir::isAbsolutePath(script)
                             ? script
                             : QDir(workingDirectory.isEmpty() ? QDir::currentPath() : workingDirectory).filePath(script);
    // /dev/stdin and /proc/self/fd/... name this process's files, not the
    // program's.
    const QString real = QFileInfo(path).canonicalFilePath();
    FileId id;
    if (real.isEmpty() || real.startsWith(QLatin1String("/proc/")) || real.startsWith(QLatin1String("/dev/"))
        || !fileId(real, &id))
        return QString();
    return QFileInfo(path).absoluteFilePath();
}

// A terminal given a command: "--", -e, -x, -c (also in a cluster), a long
// option that names a command or its execution (--command, --execute,
// --execute-command, --xterm-execute, ...), or any word that is no option (a
// command, or an option's value this rule does not read).
bool givesTerminalCommand(const QStringList &args)
{
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            return true;
        if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2).section(QLatin1Char('='), 0, 0).toLower();
            if (name.contains(QLatin1String("command")) || name.contains(QLatin1String("exec")))
                return true;
            continue;
        }
        if (a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            const QString cluster = a.mid(1);
            if (cluster.contains(QLatin1Char('e')) || cluster.contains(QLatin1Char('x')) || cluster.contains(QLatin1Char('c')))
                return true;
            continue;
        }
        if (a.size() > 1 && a.startsWith(QLatin1Char('+')))
            continue;   // xterm's +sb
        return true;
    }
    return false;
}

// `flatpak run <app-id>`: the application, with a --command of its own that
// is none of the table's programs.
bool runsFlatpakApplication(const QStringList &args)
{
    static const QStringList valued = {
        "arch", "branch", "command", "cwd", "runtime", "runtime-version", "commit", "runtime-commit", "env",
        "unset-env", "env-fd", "filesystem", "nofilesystem", "share", "unshare", "socket", "nosocket", "device",
        "nodevice", "allow", "disallow", "talk-name", "no-talk-name", "system-talk-name", "system-no-talk-name",
        "own-name", "system-own-name", "add-policy", "remove-policy", "persist", "usr-path", "app-path",
        "parent-pid", "instance-id-fd"};
    int i = 0;
    while (i < args.size() && args.at(i).startsWith(QLatin1Char('-')))
        ++i;   // flatpak's own options (--verbose, ...)
    if (i >= args.size() || args.at(i) != QLatin1String("run"))
        return false;   // installs, removes, updates: no application
    for (++i; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--"))
            return i + 1 < args.size();
        if (!a.startsWith(QLatin1Char('-')))
            return true;   // the application's id; what follows is the application's
        if (!a.startsWith(QLatin1String("--")))
            continue;
        const QString name = a.mid(2).section(QLatin1Char('='), 0, 0);
        const bool inWord = a.contains(QLatin1Char('='));
        if (name == QLatin1String("command")) {
            const QString command = inWord ? a.section(QLatin1Char('='), 1) : args.value(++i);
            if (command.isEmpty() || toolNamed(baseName(command)))
                return false;
            continue;
        }
        if (!inWord && valued.contains(name))
            ++i;
    }
    return false;
}

// A power or session service or verb in the arguments of a D-Bus client.
bool namesPowerOrSession(const QStringList &args)
{
    static const QStringList names = {
        "org.freedesktop.login1", "org.freedesktop.systemd1", "org.freedesktop.consolekit",
        "org.freedesktop.powermanagement", "org.freedesktop.upower", "org.freedesktop.hal", "sessionmanager",
        "org.kde.shutdown", "org.kde.logoutprompt", "org.kde.leavemodule", "org.kde.ksmserver", "org.kde.klauncher",
        "org.xfce.session", "org.lxqt.session", "org.gnome.shell", "org.freedesktop.flatpak",
        "poweroff", "power-off", "power_off", "reboot", "shutdown", "shut-down", "suspend", "hibernate",
        "hybridsleep", "hybrid-sleep", "halt", "logout", "log-out", "logoff", "log-off", "terminatesession",
        "terminate-session", "terminateuser", "terminate-user", "terminateseat", "terminate-seat", "killsession",
        "kill-session", "killuser", "kill-user", "killseat", "kill-seat"};
    for (const QString &a : args) {
        const QString w = a.toLower().replace(QLatin1Char('/'), QLatin1Char('.'));
        for (const QString &n : names)
            if (w.contains(n))
                return true;
    }
    return false;
}

// A verb of systemctl or loginctl that powers off, reboots, suspends or
// ends the session, or such a target.
bool isPowerVerb(const QString &word)
{
    static const QStringList verbs = {
        "poweroff", "reboot", "halt", "suspend", "hibernate", "hybrid-sleep", "suspend-then-hibernate", "kexec",
        "soft-reboot", "rescue", "emergency", "isolate", "default", "exit", "switch-root", "terminate-session",
        "kill-session", "terminate-user", "kill-user", "terminate-seat", "kill-seat"};
    static const QRegularExpression target(QStringLiteral(
        "^(poweroff|reboot|halt|suspend|hibernate|hybrid-sleep|suspend-then-hibernate|kexec|soft-reboot|rescue|"
        "emergency|exit|shutdown|sleep|ctrl-alt-del|final)\\.target$"));
    return verbs.contains(word) || target.match(word).hasMatch();
}

// ---- Text from outside ---------------------------------------------------

bool allowedFromOutside(const QStringList &argv, const QString &workingDirectory, int depth);

bool allowedAs(const Tool &tool, const QStringList &args, const QString &workingDirectory, int depth)
{
    switch (tool.kind) {
    case Kind::Env: {
        int i = 0;
        while (i < args.size() && isAssignment(args.at(i))) {
            if (args.at(i).startsWith(QLatin1String("BASH_FUNC_")))
                return false;   // a shell function in the environment: code
            ++i;
        }
        if (i >= args.size())
            return true;   // prints the environment
        if (args.at(i).startsWith(QLatin1Char('-')))
            return false;  // env's own options (-S, -i, -u, ...)
        return allowedFromOutside(args.mid(i), workingDirectory, depth + 1);
    }
    case Kind::Flatpak:
        return runsFlatpakApplication(args);
    case Kind::Terminal:
        return !givesTerminalCommand(args);
    case Kind::Shell:
    case Kind::Interpreter: {
        const Program p = programOf(*tool.grammar, args);
        if (p.code)
            return false;
        if (p.file.isEmpty())
            return true;
        const QString file = scriptFile(p.file, workingDirectory);
        return !file.isEmpty() && allowedFromOutside(QStringList{file} + p.arguments, workingDirectory, depth + 1);
    }
    case Kind::DBusClient:
        return !namesPowerOrSession(args);
    case Kind::Wrapper:
    case Kind::Launcher:
    case Kind::PowerTool:
    case Kind::VerbTool:
    case Kind::Privilege:
    case Kind::Killer:
        return false;
    }
    return false;
}

bool allowedFromOutside(const QStringList &argv, const QString &workingDirectory, int depth)
{
    if (argv.isEmpty() || depth > kMaxDepth)
        return false;
    // A relative path starts from the entry's working folder.
    QString program = argv.first();
    if (program.contains(QLatin1Char('/')) && !QDir::isAbsolutePath(program) && !workingDirectory.isEmpty())
        program = QDir(workingDirectory).filePath(program);
    QString file;
    QVector<const Tool *> ids = identities(program, &file);
    // A Snap application runs through the snap launcher under its own name:
    // the launcher is no wrapper here, but the name still counts (a snap of
    // a terminal or a shell is judged as one).
    if (isSnapApplication(file)) {
        const Tool *named = toolNamed(baseName(program));
        ids = named ? QVector<const Tool *>{named} : QVector<const Tool *>{};
    }
    const QStringList args = argv.mid(1);
    for (const Tool *t : ids)
        if (!allowedAs(*t, args, workingDirectory, depth))
            return false;
    return true;
}

// ---- The user's own commands ---------------------------------------------

bool powerAction(const QStringList &argv, int depth);

// GNU env's -S string: blanks separate, '...' and "..." quote, \_ is a
// separator outside quotes and a blank inside "...", ${NAME} expands, \c
// ends the string, a word beginning with # is a comment. False when env
// would refuse it.
bool splitEnvString(const QString &s, QStringList *words)
{
    QString cur;
    bool inWord = false;
    enum { None, Single, Double } quote = None;
    auto endWord = [&] {
        if (inWord)
            *words << cur;
        cur.clear();
        inWord = false;
    };
    auto expand = [&](int &i) {
        // At a '$': only ${NAME}.
        static const QRegularExpression name(QStringLiteral("^\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
        const QRegularExpressionMatch m = name.match(s.mid(i));
        if (!m.hasMatch())
            return false;
        const QString value = qEnvironmentVariable(m.captured(1).toLatin1().constData());
        cur += value;
        inWord = inWord || !value.isEmpty() || quote == Double;
        i += m.capturedLength() - 1;
        return true;
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (quote == Single) {
            if (c == QLatin1Char('\''))
                quote = None;
            else if (c == QLatin1Char('\\') && i + 1 < s.size()
                     && (s.at(i + 1) == QLatin1Char('\\') || s.at(i + 1) == QLatin1Char('\'')))
                cur += s.at(++i);
            else
                cur += c;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= s.size())
                return false;
            const QChar e = s.at(++i);
            switch (e.unicode()) {
            case '"': case '\'': case '\\': case '#': case '$': cur += e; inWord = true; break;
            case '_':
                if (quote == Double) {
                    cur += QLatin1Char(' ');
                } else {
                    endWord();
                }
                break;
            case 'c':
                if (quote == Double)
                    return false;
                endWord();
                return true;
            case 'f': cur += QLatin1Char('\f'); inWord = true; break;
            case 'n': cur += QLatin1Char('\n'); inWord = true; break;
            case 'r': cur += QLatin1Char('\r'); inWord = true; break;
            case 't': cur += QLatin1Char('\t'); inWord = true; break;
            case 'v': cur += QLatin1Char('\v'); inWord = true; break;
            default: return false;
            }
            continue;
        }
        if (c == QLatin1Char('$')) {
            if (!expand(i))
                return false;
            continue;
        }
        if (quote == Double) {
            if (c == QLatin1Char('"'))
                quote = None;
            else
                cur += c;
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\v')
            || c == QLatin1Char('\f') || c == QLatin1Char('\r')) {
            endWord();
        } else if (c == QLatin1Char('#') && !inWord) {
            break;
        } else if (c == QLatin1Char('\'')) {
            quote = Single;
            inWord = true;
        } else if (c == QLatin1Char('"')) {
            quote = Double;
            inWord = true;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quote != None)
        return false;
    endWord();
    return true;
}

// The command GNU env runs with these arguments: its options (an -S string
// split and read again for options), NAME=value assignments, then the
// program. Empty when env would fail or only print the environment.
QStringList envCommand(QStringList args)
{
    static const QStringList longOptions = {
        "ignore-environment", "null", "unset", "chdir", "split-string", "default-signal", "ignore-signal",
        "block-signal", "list-signal-handling", "debug", "help", "version"};
    int splits = 0;
    auto split = [&](const QString &value, int next) {
        QStringList words;
        if (++splits > kMaxDepth || !splitEnvString(value, &words))
            return false;
        args = words + args.mid(next);
        return true;
    };
    int i = 0;
    while (i < args.size()) {
        const QString a = args.at(i);
        if (a == QLatin1String("--")) {
            ++i;
            break;
        }
        if (a == QLatin1String("-")) {
            ++i;
            continue;
        }
        if (a.startsWith(QLatin1String("--"))) {
            // An unambiguous beginning of a long option is that option.
            const QString given = a.mid(2).section(QLatin1Char('='), 0, 0);
            QStringList matches;
            for (const QString &o : longOptions)
                if (o.startsWith(given))
                    matches << o;
            const QString option = matches.contains(given) ? given : matches.size() == 1 ? matches.first() : QString();
            if (given.isEmpty() || option.isEmpty())
                return QStringList();
            ++i;
            if (option == QLatin1String("unset") || option == QLatin1String("chdir")
                || option == QLatin1String("split-string")) {
                QString value;
                if (a.contains(QLatin1Char('=')))
                    value = a.section(QLatin1Char('='), 1);
                else if (i < args.size())
                    value = args.at(i++);
                else
                    return QStringList();
                if (option == QLatin1String("split-string")) {
                    if (!split(value, i))
                        return QStringList();
                    i = 0;
                }
            }
            continue;
        }
        if (!a.startsWith(QLatin1Char('-')))
            break;
        ++i;
        for (int j = 1; j < a.size(); ++j) {
            const QChar o = a.at(j);
            if (o == QLatin1Char('i') || o == QLatin1Char('0') || o == QLatin1Char('v'))
                continue;
            if (o != QLatin1Char('u') && o != QLatin1Char('C') && o != QLatin1Char('S'))
                return QStringList();   // env does not know it: it fails
            QString value = a.mid(j + 1);
            if (value.isEmpty()) {
                if (i >= args.size())
                    return QStringList();
                value = args.at(i++);
            }
            if (o == QLatin1Char('S')) {
                if (!split(value, i))
                    return QStringList();
                i = 0;
            }
            break;
        }
    }
    while (i < args.size() && isAssignment(args.at(i)))
        ++i;
    return args.mid(i);
}

// A shell's command line cut into its simple commands (at ; & | newlines,
// parentheses and back quotes outside quotes), each split into words.
QList<QStringList> shellCommands(const QString &line)
{
    QList<QStringList> out;
    QString piece;
    QChar quote;
    auto flush = [&] {
        const QStringList words = splitExec(QString(piece).replace(QLatin1Char('%'), QLatin1String("%%")));
        if (!words.isEmpty())
            out << words;
        piece.clear();
    };
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && quote != QLatin1Char('\'') && i + 1 < line.size()) {
            piece += c;
            piece += line.at(++i);
            continue;
        }
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            piece += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            piece += c;
        } else if (QStringLiteral(";&|\n()`").contains(c)) {
            flush();
        } else {
            piece += c;
        }
    }
    flush();
    return out;
}

bool shellLineIsPowerAction(const QString &line, int depth)
{
    static const QStringList keywords = {"if", "then", "elif", "else", "do", "while", "until", "!", "{", "}",
                                         "time", "exec", "command", "builtin"};
    for (QStringList words : shellCommands(line)) {
        while (!words.isEmpty() && (keywords.contains(words.first()) || isAssignment(words.first())))
            words.removeFirst();
        if (words.isEmpty())
            continue;
        if (words.first() == QLatin1String("eval")) {
            // Too deep to follow counts as a power action.
            if (depth >= kMaxDepth || shellLineIsPowerAction(words.mid(1).join(QLatin1Char(' ')), depth + 1))
                return true;
            continue;
        }
        if (powerAction(words, depth + 1))
            return true;
    }
    return false;
}

// The arguments of a program that runs a command: any word can be where the
// command begins, up to the first ordinary program (whose arguments are its
// own); a word with blanks is also read as a shell's command line (su -c,
// xterm -e 'a b').
bool runsPowerAction(const QStringList &args, int depth)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    for (int i = 0; i < args.size(); ++i) {
        const QString &w = args.at(i);
        if (w.contains(blank) && shellLineIsPowerAction(w, depth))
            return true;
        if (powerAction(args.mid(i), depth + 1))
            return true;
        if (!w.startsWith(QLatin1Char('-')) && !programPath(w).isEmpty() && identities(w).isEmpty())
            break;
    }
    return false;
}

// The entry file a launcher's operand names: a .desktop file, or an id
// looked up in the applications folders; empty for none.
QString launchedEntryFile(const QString &operand)
{
    if (operand.startsWith(QLatin1Char('-')))
        return QString();
    if (operand.contains(QLatin1Char('/')))
        return operand.endsWith(QLatin1String(".desktop")) ? operand : QString();
    const QString name = operand.endsWith(QLatin1String(".desktop")) ? operand : operand + QStringLiteral(".desktop");
    for (const QString &dir : applicationsFolders()) {
        const QString file = dir + QLatin1Char('/') + name;
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

bool powerActionAs(const Tool &tool, const QStringList &args, int depth)
{
    switch (tool.kind) {
    case Kind::PowerTool:
        return true;
    case Kind::VerbTool:
        for (const QString &a : args)
            if (isPowerVerb(a))
                return true;
        return false;
    case Kind::DBusClient:
        return namesPowerOrSession(args);
    case Kind::Env:
        return powerAction(envCommand(args), depth + 1);
    case Kind::Shell: {
        const Program p = programOf(*tool.grammar, args);
        if (p.code) {
            for (const QString &a : args)
                if (shellLineIsPowerAction(a, depth))
                    return true;
            return false;
        }
        return !p.file.isEmpty() && powerAction(QStringList{p.file} + p.arguments, depth + 1);
    }
    case Kind::Launcher:
        // The entry it starts runs that entry's command.
        for (const QString &a : args) {
            const QString file = launchedEntryFile(a);
            if (file.isEmpty())
                continue;
            const GioEntry entry = readGioEntry(file);
            if (entry.loads && powerAction(entry.command, depth + 1))
                return true;
        }
        return runsPowerAction(args, depth);
    case Kind::Wrapper:
    case Kind::Terminal:
    case Kind::Privilege:
    case Kind::Flatpak:
        return runsPowerAction(args, depth);
    case Kind::Interpreter:   // the user's own code
    case Kind::Killer:
        return false;
    }
    return false;
}

bool powerAction(const QStringList &argv, int depth)
{
    if (argv.isEmpty())
        return false;
    if (depth > kMaxDepth)
        return true;
    const QStringList args = argv.mid(1);
    for (const Tool *t : identities(argv.first()))
        if (powerActionAs(*t, args, depth))
            return true;
    return false;
}

} // namespace

QStringList realCommand(const QStringList &argv)
{
    QStringList cmd = argv;
    while (!cmd.isEmpty() && baseName(cmd.first()) == QLatin1String("env")) {
        int i = 1;
        while (i < cmd.size() && isAssignment(cmd.at(i)))
            ++i;
        if (i >= cmd.size() || cmd.at(i).startsWith(QLatin1Char('-')))
            return cmd;   // only the environment printed, or env's own options
        cmd = cmd.mid(i);
    }
    return cmd;
}

bool isOutsideAllowedCommand(const QStringList &argv, const QString &workingDirectory)
{
    return allowedFromOutside(argv, workingDirectory, 0);
}

bool isOutsideAllowedEntry(const DesktopEntry &entry)
{
    const GioEntry gio = readGioEntry(entry.file);
    return gio.loads && gio.shown && isOutsideAllowedCommand(gio.command, gio.workingDirectory);
}

bool isSessionOrPowerCommand(const QStringList &argv) { return powerAction(argv, 0); }

bool isSessionOrPowerEntry(const DesktopEntry &entry)
{
    return isSessionOrPowerCommand(readGioEntry(entry.file).command);
}

bool isToolProgram(const QString &program)
{
    QString file;
    return !identities(program, &file).isEmpty() && !isSnapApplication(file);
}

} // namespace platform
