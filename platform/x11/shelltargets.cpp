// What the Windows shell calls folders, drives and standard programs, found
// on this desktop. Everything is opened through shell(), so a test's
// recording shell sees exactly what would have been opened.
#include "platform/desktopentries.h"
#include "platform/shell.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace platform {

bool openTarget(const QString &target)
{
    if (target.trimmed().isEmpty()) {
        qWarning() << "shell: nothing to open";
        return false;
    }
    // An address with a scheme ("c:\..." has a one-letter scheme: a path).
    const QUrl url(target, QUrl::TolerantMode);
    if (url.scheme().size() > 1)
        return shell().openUrl(url);

    const QFileInfo fi(target);
    if (fi.exists()) {
        const QString abs = fi.absoluteFilePath();
        if (fi.isFile() && fi.suffix() == QLatin1String("desktop")) {
            const DesktopEntry e = readDesktopEntry(abs);
            if (e.isValid())
                return shell().startProgram(e.program, e.arguments, e.path);
        }
        if (fi.isFile() && fi.isExecutable())
            return shell().startProgram(abs, {});
        return shell().openUrl(QUrl::fromLocalFile(abs));
    }
    if (!target.contains(QLatin1Char('/'))) {
        const QString program = QStandardPaths::findExecutable(target);
        if (!program.isEmpty())
            return shell().startProgram(program, {});
    }
    qWarning() << "shell: no file or program of that name";
    return false;
}

namespace {

QString fontsDir()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
    return QFileInfo(own).isDir() ? own : QStringLiteral("/usr/share/fonts");
}

} // namespace

bool openShellFolder(const QString &shellPath)
{
    QString guid = shellPath.trimmed();
    if (guid.startsWith(QLatin1String("::")))
        guid = guid.mid(2);
    guid = guid.toUpper();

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
    qWarning() << "shell: no folder on this desktop for" << shellPath;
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
