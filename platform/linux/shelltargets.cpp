// What the Windows shell calls folders, drives and standard programs, found
// on this desktop. Everything is opened through shell(), so a test's
// recording shell sees exactly what would have been opened.
#include "platform/desktopentries.h"
#include "platform/shell.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace platform {

namespace {

// The one log line of a refusal or a miss: the kind of text, never the text.
OpenOutcome refuse(const char *kind)
{
    qWarning() << "shell: refused a target from outside:" << kind;
    return OpenOutcome::Refused;
}

OpenOutcome notFound(const char *kind)
{
    qWarning() << "shell: nothing to open:" << kind;
    return OpenOutcome::NotFound;
}

OpenOutcome outcome(bool ok) { return ok ? OpenOutcome::Opened : OpenOutcome::Failed; }

// Starts an entry the index found. The index may be a moment old, so the
// file is judged again as GIO reads it now.
OpenOutcome launch(const DesktopEntry &found, TargetOrigin origin)
{
    const bool allowed = origin == TargetOrigin::Outside ? isOutsideAllowedEntry(found) : !isSessionOrPowerEntry(found);
    if (!allowed)
        return refuse("an entry that changed into one that may not start");
    return outcome(shell().launchApplication(found.file));
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// A user's command as written: an address, a desktop entry, a program (with
// its arguments), a folder or a file.
OpenOutcome openUserCommand(QString target)
{
    const QUrl url(target, QUrl::TolerantMode);
    if (url.isLocalFile()) {
        target = url.toLocalFile();
    } else if (url.scheme().size() > 1) {   // "c:\..." has a one-letter scheme: a path
        if (isWebAddress(url) || url.scheme() == QLatin1String("mailto"))
            return outcome(shell().openUrl(url));
        return refuse("an address that is not http, https, mailto or file");
    }

    const QFileInfo fi(target);
    if (fi.isAbsolute() && fi.exists()) {
        const QString abs = fi.absoluteFilePath();
        if (fi.isFile() && fi.suffix() == QLatin1String("desktop")) {
            const DesktopEntry e = readDesktopEntry(abs);
            if (!e.isValid())
                return notFound("a desktop entry without a program");
            if (isSessionOrPowerEntry(e))
                return refuse("a session or power entry");
            return launch(e, TargetOrigin::UserCommand);
        }
        if (fi.isFile() && fi.isExecutable()) {
            if (isSessionOrPowerCommand({abs}))
                return refuse("a session or power program");
            return outcome(shell().startProgram(abs, {}));
        }
        return outcome(shell().openUrl(QUrl::fromLocalFile(abs)));
    }
    if (!target.contains(QLatin1Char('/'))) {
        const DesktopEntry e = installedApplicationFor(target, TargetOrigin::UserCommand);
        if (e.isValid())
            return launch(e, TargetOrigin::UserCommand);
    }
    // A program with arguments: the first word is the program, found by its
    // absolute path or on the search path, the others are its arguments.
    const QStringList argv = QProcess::splitCommand(target);
    if (!argv.isEmpty()) {
        const QString first = argv.first();
        QString program;
        if (first.startsWith(QLatin1Char('/'))) {
            const QFileInfo p(first);
            if (p.isFile() && p.isExecutable())
                program = p.absoluteFilePath();
        } else if (!first.contains(QLatin1Char('/'))) {
            program = QStandardPaths::findExecutable(first);
        }
        if (!program.isEmpty()) {
            if (isSessionOrPowerCommand(QStringList{program} + argv.mid(1)))
                return refuse("a session or power command");
            return outcome(shell().startProgram(program, argv.mid(1)));
        }
    }
    return notFound("no such program, file or folder");
}

} // namespace

OpenOutcome openTarget(const QString &target, TargetOrigin origin)
{
    const QString t = target.trimmed();
    if (t.isEmpty())
        return notFound("an empty text");
    if (origin == TargetOrigin::UserCommand)
        return openUserCommand(t);

    // Text from outside.
    const QUrl url(t, QUrl::TolerantMode);
    if (url.scheme().size() > 1) {
        if (isWebAddress(url))
            return outcome(shell().openUrl(url));
        return refuse("an address that is not http or https");
    }
    if (t.startsWith(QLatin1Char('/'))) {
        const QFileInfo fi(t);
        if (fi.isDir())
            return outcome(shell().openUrl(QUrl::fromLocalFile(fi.canonicalFilePath())));
        if (!fi.exists())
            return notFound("an absolute path that does not exist");
        const DesktopEntry e = installedApplicationFor(t);
        if (e.isValid())
            return launch(e, TargetOrigin::Outside);
        return refuse(fi.suffix() == QLatin1String("desktop")
                          ? "a desktop file outside the applications folders, or an entry that may not start"
                          : "a file that is no menu application's program");
    }
    if (t.contains(QLatin1Char('/')) || t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1Char('~')))
        return refuse("a relative path");
    const DesktopEntry e = installedApplicationFor(t);
    if (e.isValid())
        return launch(e, TargetOrigin::Outside);
    if (t.startsWith(QLatin1Char('-')) || t.contains(QLatin1Char(' ')) || t.contains(QLatin1Char('\t')))
        return refuse("an option or a command line");
    return refuse("a name that is no menu application that may start");
}

OpenOutcome openApplication(const QStringList &names)
{
    for (const QString &name : names) {
        const DesktopEntry e = installedApplicationFor(name);
        if (e.isValid())
            return launch(e, TargetOrigin::Outside);
    }
    if (findApplication(names).isValid())
        return refuse("an application entry that may not start");
    return OpenOutcome::NotFound;
}

namespace {

QString fontsDir()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
    return QFileInfo(own).isDir() ? own : QStringLiteral("/usr/share/fonts");
}

} // namespace

namespace {

QString folderGuid(const QString &shellPath)
{
    QString guid = shellPath.trimmed();
    if (guid.startsWith(QLatin1String("::")))
        guid = guid.mid(2);
    return guid.toUpper();
}

} // namespace

bool hasShellFolder(const QString &shellPath)
{
    static const QStringList known = {
        "{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "{450D8FBA-AD25-11D0-98A8-0800361B1103}",
        "{208D2C60-3AEA-1069-A2D7-08002B30309D}", "{645FF040-5081-101B-9F08-00AA002F954E}",
        "{BD84B380-8CA2-1069-AB1D-08000948F534}", "{21EC2020-3AEA-1069-A2DD-08002B30309D}"};
    return known.contains(folderGuid(shellPath));
}

bool openShellFolder(const QString &shellPath)
{
    const QString guid = folderGuid(shellPath);

    if (guid == QLatin1String("{20D04FE0-3AEA-1069-A2D8-08002B30309D}"))   // My Computer
        return shell().openUrl(QUrl(QStringLiteral("file:///")));
    if (guid == QLatin1String("{450D8FBA-AD25-11D0-98A8-0800361B1103}"))   // My Documents
        return shell().openUrl(QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    if (guid == QLatin1String("{208D2C60-3AEA-1069-A2D7-08002B30309D}"))   // Network
        return shell().openUrl(QUrl(QStringLiteral("network:///")));
    if (guid == QLatin1String("{645FF040-5081-101B-9F08-00AA002F954E}"))   // Recycle Bin
        return shell().openUrl(QUrl(QStringLiteral("trash:///")));
    if (guid == QLatin1String("{BD84B380-8CA2-1069-AB1D-08000948F534}"))   // Fonts
        return shell().openUrl(QUrl::fromLocalFile(fontsDir()));
    if (guid == QLatin1String("{21EC2020-3AEA-1069-A2DD-08002B30309D}"))   // Control Panel
        return startSystemProgram(SystemProgram::ControlPanel);
    // Scheduled Tasks, Printers, Briefcase and the rest have no folder here.
    qWarning() << "shell: no folder on this desktop for that shell path";
    return false;
}

QString driveRoot(QChar letter)
{
    const QChar l = letter.toLower();
    if (l == QLatin1Char('c'))
        return QStringLiteral("/");
    if (l < QLatin1Char('d') || l > QLatin1Char('z'))
        return QString();
    QStringList roots;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        if (!v.isValid() || !v.isReady() || v.isRoot())
            continue;
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"))
            || root.startsWith(QLatin1String("/mnt/")))
            roots << root;
    }
    std::sort(roots.begin(), roots.end());
    const int index = l.unicode() - 'd';
    return index < roots.size() ? roots.at(index) : QString();
}

bool openDrive(QChar letter)
{
    const QString root = driveRoot(letter);
    if (root.isEmpty()) {
        qWarning() << "shell: no drive" << QString(letter.toUpper()) + QLatin1Char(':');
        return false;
    }
    return shell().openUrl(QUrl::fromLocalFile(root));
}

QStringList systemProgramCommand(SystemProgram which)
{
    // Each candidate is a program and its arguments; the first one on the
    // search path is taken.
    static const QList<QStringList> calculators = {
        {"gnome-calculator"}, {"kcalc"}, {"mate-calc"}, {"galculator"}, {"qalculate-gtk"}, {"xcalc"}};
    static const QList<QStringList> editors = {
        {"gnome-text-editor"}, {"gedit"}, {"kate"}, {"kwrite"}, {"mousepad"}, {"pluma"}, {"xed"},
        {"featherpad"}, {"leafpad"}, {"xedit"}};
    static const QList<QStringList> controlPanels = {
        {"gnome-control-center"}, {"systemsettings"}, {"systemsettings5"}, {"xfce4-settings-manager"},
        {"mate-control-center"}, {"cinnamon-settings"}, {"lxqt-config"}};
    static const QList<QStringList> writers = {{"libreoffice", "--writer"}, {"soffice", "--writer"}, {"lowriter"}};
    static const QList<QStringList> spreadsheets = {{"libreoffice", "--calc"}, {"soffice", "--calc"}, {"localc"}};

    const QList<QStringList> *candidates = nullptr;
    switch (which) {
    case SystemProgram::Calculator: candidates = &calculators; break;
    case SystemProgram::TextEditor: candidates = &editors; break;
    case SystemProgram::ControlPanel: candidates = &controlPanels; break;
    case SystemProgram::WordProcessor: candidates = &writers; break;
    case SystemProgram::Spreadsheet: candidates = &spreadsheets; break;
    }
    for (const QStringList &c : *candidates) {
        const QString program = QStandardPaths::findExecutable(c.first());
        if (!program.isEmpty())
            return QStringList{program} + c.mid(1);
    }
    return QStringList();
}

bool startSystemProgram(SystemProgram which)
{
    const QStringList command = systemProgramCommand(which);
    if (command.isEmpty()) {
        static const char *const kinds[] = {"calculator", "text editor", "settings program", "word processor",
                                            "spreadsheet program"};
        qWarning() << "shell: no" << kinds[int(which)] << "installed";
        return false;
    }
    return shell().startProgram(command.first(), command.mid(1));
}

} // namespace platform
