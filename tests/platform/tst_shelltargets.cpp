// The shell layer's desktop side: what text from outside and the user's own
// commands may open, the shell folders, drives and standard programs, the
// desktop entries, the GIO launch and the power-off command.
#include "platform/desktopentries.h"
#include "platform/linux/desktopshell.h"
#include "tests/support/envguard.h"
#include "tests/support/fakeshell.h"
#include "tests/support/logcapture.h"
#include "platform/shell.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

Q_DECLARE_METATYPE(platform::OpenOutcome)
Q_DECLARE_METATYPE(platform::TargetOrigin)

class TestShellTargets : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;   // %D%: programs, files, a loose desktop file
    QTemporaryDir xdg;   // %X%: the XDG data directory with applications/
    EnvGuard env;        // the test's PATH and desktop, given back at its end

    QString at(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    QString expand(QString s) const
    {
        return s.replace(QLatin1String("%D%"), dir.path()).replace(QLatin1String("%X%"), xdg.path());
    }
    void useTestApplications() const
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdg.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(xdg.path() + "/none"));
    }

private slots:
    void initTestCase()
    {
        writeFile(at("tool"), "#!/bin/sh\n", true);
        writeFile(at("helper"), "#!/bin/sh\n", true);
        writeFile(at("reboot"), "#!/bin/sh\n", true);
        writeFile(at("notes.txt"), "x");
        QDir().mkpath(at("folder"));
        QDir().mkpath(at("loose"));
        writeFile(at("loose/app.desktop"), "[Desktop Entry]\nType=Application\nName=Loose\nExec=tool --new %F\n");
        const QString apps = xdg.path() + "/applications/";
        QDir().mkpath(apps);
        writeFile(apps + "editor.desktop", "[Desktop Entry]\nType=Application\nName=My Editor\n"
                                           "TryExec=helper\nExec=tool --new %F\nPath=/tmp\n");
        writeFile(apps + "logout.desktop", "[Desktop Entry]\nType=Application\nName=Log Out\n"
                                           "Exec=gnome-session-quit --logout\n");
        writeFile(apps + "off.desktop", "[Desktop Entry]\nType=Application\nName=Switch Off\n"
                                        "Exec=systemctl poweroff\n");
        // Entries that would end the session or run a shell's code however
        // the Exec line is quoted, and menu entries that must still start.
        // The tools are stand-ins on the search path; nothing runs them (the
        // entries started for real are in tst_entryrule).
        for (const char *tool : {"systemctl", "loginctl", "busybox", "gdbus", "dbus-send", "busctl", "qdbus", "flatpak",
                                 "python3", "pkill", "gnome-session-quit"})
            writeFile(at(tool), "#!/bin/sh\n", true);
        QDir().mkpath(at("snap/bin"));
        writeFile(at("snap/bin/notes"), "#!/bin/sh\n", true);
        const QList<QPair<const char *, QByteArray>> entries = {
            {"b-backslash", "Exec=env systemctl power\\off"},
            {"b-env-options", "Exec=env -i -u HOME --chdir=/tmp A=1 systemctl suspend"},
            {"b-env-split", "Exec=env -S\"systemctl reboot\""},
            {"b-sh-c", "Exec=sh -c \"systemctl power''off\""},
            {"b-python-c", "Exec=python3 -c \"print(1)\""},
            {"b-busybox", "Exec=busybox halt"},
            {"b-gdbus", "Exec=gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 "
                        "--method org.freedesktop.login1.Manager.Halt false"},
            {"b-dbus-send", "Exec=dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 "
                            "org.freedesktop.login1.Manager.TerminateSession string:c1"},
            {"b-busctl", "Exec=busctl call org.freedesktop.login1 /org/freedesktop/login1 "
                         "org.freedesktop.login1.Manager PowerOff b false"},
            {"b-qdbus", "Exec=qdbus org.gnome.SessionManager /org/gnome/SessionManager Logout 1"},
            {"b-loginctl", "Exec=loginctl terminate-user me"},
            {"b-pkill", "Exec=pkill -u me"},
            {"b-nodisplay", "Exec=tool --hidden\nNoDisplay=true"},
            {"b-other-desktop", "Exec=tool --kde\nOnlyShowIn=KDE;"},
            {"b-not-here", "Exec=tool --not-gnome\nNotShowIn=GNOME;"},
            {"snap-notes", "Exec=env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/notes_notes.desktop "
                           "%D%/snap/bin/notes %U"},
            {"org.example.Viewer", "Exec=flatpak run --branch=stable --arch=x86_64 --command=viewer "
                                   "org.example.Viewer @@u %U @@"},
            {"py-app", "Exec=python3 %D%/notes.txt --name %c %i\nIcon=py"},
            // Another program's arguments are its own: no word in them counts.
            {"plain-backslash", "Exec=tool power\\\\off"},
            {"plain-single-quotes", "Exec=tool 'power'off"},
            {"plain-shell-name", "Exec=tool -e sh"},
            {"plain-verb-option", "Exec=tool --logout"},
            {"plain-sh-script", "Exec=/bin/sh %D%/notes.txt"},
        };
        for (const auto &e : entries)
            writeFile(apps + e.first + ".desktop", "[Desktop Entry]\nType=Application\nName=" + QByteArray(e.first)
                                                       + "\n" + expand(QString::fromUtf8(e.second)).toUtf8() + "\n");
        env.set("XDG_CURRENT_DESKTOP", "GNOME").set("PATH", QFile::encodeName(dir.path()) + ":/usr/bin:/bin");
    }

    // The rule for text from outside (cloud answers, the software list) and
    // for the user's own commands, with the recording shell: only what the
    // rule allows is opened, and a refusal is one log line without the text.
    void openTarget_data()
    {
        using O = platform::OpenOutcome;
        using T = platform::TargetOrigin;
        QTest::addColumn<QString>("target");
        QTest::addColumn<platform::TargetOrigin>("origin");
        QTest::addColumn<platform::OpenOutcome>("outcome");
        QTest::addColumn<QStringList>("opened");
        const QStringList none;
        const QStringList editor{"application %X%/applications/editor.desktop"};

        QTest::newRow("answer: https address") << "https://example.test/a b" << T::Outside << O::Opened
                                               << QStringList{"url https://example.test/a%20b"};
        QTest::newRow("answer: http address") << "http://example.test/" << T::Outside << O::Opened
                                              << QStringList{"url http://example.test/"};
        QTest::newRow("answer: existing folder") << "%D%/folder" << T::Outside << O::Opened
                                                 << QStringList{"url file://%D%/folder"};
        QTest::newRow("answer: entry in the applications folder") << "%X%/applications/editor.desktop"
                                                                  << T::Outside << O::Opened << editor;
        QTest::newRow("answer: desktop id") << "editor" << T::Outside << O::Opened << editor;
        QTest::newRow("answer: desktop file name") << "editor.desktop" << T::Outside << O::Opened << editor;
        QTest::newRow("answer: application name") << "my editor" << T::Outside << O::Opened << editor;
        QTest::newRow("answer: an entry's Exec program") << "%D%/tool" << T::Outside << O::Opened << editor;
        QTest::newRow("answer: an entry's TryExec program") << "%D%/helper" << T::Outside << O::Opened << editor;
        QTest::newRow("answer: reboot") << "reboot" << T::Outside << O::Refused << none;
        QTest::newRow("answer: poweroff") << "poweroff" << T::Outside << O::Refused << none;
        QTest::newRow("answer: sh") << "sh" << T::Outside << O::Refused << none;
        QTest::newRow("answer: /usr/bin/sh") << "/usr/bin/sh" << T::Outside << O::Refused << none;
        QTest::newRow("answer: sh -c x") << "sh -c x" << T::Outside << O::Refused << none;
        QTest::newRow("answer: option") << "-h" << T::Outside << O::Refused << none;
        QTest::newRow("answer: relative path") << "../.." << T::Outside << O::Refused << none;
        QTest::newRow("answer: relative program") << "../../../../usr/bin/id" << T::Outside << O::Refused << none;
        QTest::newRow("answer: desktop file elsewhere") << "%D%/loose/app.desktop" << T::Outside << O::Refused
                                                        << none;
        QTest::newRow("answer: file address") << "file:///usr/sbin/poweroff" << T::Outside << O::Refused << none;
        QTest::newRow("answer: script address") << "javascript:alert(1)" << T::Outside << O::Refused << none;
        QTest::newRow("answer: document") << "%D%/notes.txt" << T::Outside << O::Refused << none;
        QTest::newRow("answer: log-out entry") << "Log Out" << T::Outside << O::Refused << none;
        QTest::newRow("answer: power-off entry") << "%X%/applications/off.desktop" << T::Outside << O::Refused
                                                 << none;
        QTest::newRow("answer: windows path") << "C:\\Apps\\editor.exe" << T::Outside << O::Refused << none;
        QTest::newRow("answer: missing path") << "/nonexistent/tool" << T::Outside << O::NotFound << none;
        // What really runs decides, however the Exec line is quoted.
        for (const char *bypass : {"b-backslash", "b-env-options", "b-env-split", "b-sh-c", "b-python-c", "b-busybox",
                                   "b-gdbus", "b-dbus-send", "b-busctl", "b-qdbus", "b-loginctl", "b-pkill",
                                   "b-nodisplay", "b-other-desktop", "b-not-here"}) {
            QTest::newRow(qPrintable(QStringLiteral("answer: %1 by name").arg(bypass)))
                << bypass << T::Outside << O::Refused << none;
            QTest::newRow(qPrintable(QStringLiteral("answer: %1 by file").arg(bypass)))
                << QStringLiteral("%X%/applications/%1.desktop").arg(bypass) << T::Outside << O::Refused << none;
        }
        QTest::newRow("answer: snap entry") << "snap-notes" << T::Outside << O::Opened
                                            << QStringList{"application %X%/applications/snap-notes.desktop"};
        QTest::newRow("answer: snap program") << "%D%/snap/bin/notes" << T::Outside << O::Opened
                                              << QStringList{"application %X%/applications/snap-notes.desktop"};
        QTest::newRow("answer: flatpak entry") << "org.example.Viewer" << T::Outside << O::Opened
                                               << QStringList{"application %X%/applications/org.example.Viewer.desktop"};
        QTest::newRow("answer: flatpak entry by its last part") << "viewer" << T::Outside << O::Opened
                                               << QStringList{"application %X%/applications/org.example.Viewer.desktop"};
        QTest::newRow("answer: script application") << "py-app" << T::Outside << O::Opened
                                                    << QStringList{"application %X%/applications/py-app.desktop"};
        for (const char *ordinary : {"plain-backslash", "plain-single-quotes", "plain-shell-name", "plain-verb-option",
                                     "plain-sh-script"})
            QTest::newRow(qPrintable(QStringLiteral("answer: %1").arg(ordinary)))
                << ordinary << T::Outside << O::Opened
                << QStringList{QStringLiteral("application %X%/applications/%1.desktop").arg(ordinary)};
        // An interpreter's path names no entry that runs through it.
        QTest::newRow("answer: env path") << "/usr/bin/env" << T::Outside << O::Refused << none;
        QTest::newRow("answer: flatpak path") << "%D%/flatpak" << T::Outside << O::Refused << none;
        QTest::newRow("answer: python path") << "%D%/python3" << T::Outside << O::Refused << none;
        QTest::newRow("answer: sh path") << "/bin/sh" << T::Outside << O::Refused << none;
        QTest::newRow("answer: empty") << "" << T::Outside << O::NotFound << none;

        QTest::newRow("own: program file") << "%D%/tool" << T::UserCommand << O::Opened
                                           << QStringList{"program %D%/tool"};
        QTest::newRow("own: program with arguments") << "tool --new \"a b\"" << T::UserCommand << O::Opened
                                                     << QStringList{"program %D%/tool --new a b"};
        QTest::newRow("own: no shell") << "tool --help; rm -rf ~" << T::UserCommand << O::Opened
                                       << QStringList{"program %D%/tool --help; rm -rf ~"};
        QTest::newRow("own: application name") << "My Editor" << T::UserCommand << O::Opened << editor;
        QTest::newRow("own: desktop file of the user's choice") << "%D%/loose/app.desktop" << T::UserCommand
                                                                << O::Opened
                                                                << QStringList{"application %D%/loose/app.desktop"};
        QTest::newRow("own: document") << "%D%/notes.txt" << T::UserCommand << O::Opened
                                       << QStringList{"url file://%D%/notes.txt"};
        QTest::newRow("own: folder") << "%D%/folder" << T::UserCommand << O::Opened
                                     << QStringList{"url file://%D%/folder"};
        QTest::newRow("own: address") << "https://example.test/" << T::UserCommand << O::Opened
                                      << QStringList{"url https://example.test/"};
        QTest::newRow("own: file address") << "file://%D%/tool" << T::UserCommand << O::Opened
                                           << QStringList{"program %D%/tool"};
        QTest::newRow("own: script address") << "javascript:alert(1)" << T::UserCommand << O::Refused << none;
        QTest::newRow("own: power tool") << "reboot" << T::UserCommand << O::Refused << none;
        QTest::newRow("own: power verb") << "systemctl suspend" << T::UserCommand << O::Refused << none;
        QTest::newRow("own: words in another program's arguments") << "tool -c \"systemctl suspend\"" << T::UserCommand
                                                                    << O::Opened
                                                                    << QStringList{"program %D%/tool -c systemctl suspend"};
        QTest::newRow("own: power-off entry") << "%X%/applications/off.desktop" << T::UserCommand << O::Refused
                                              << none;
        QTest::newRow("own: missing program") << "/nonexistent/tool" << T::UserCommand << O::NotFound << none;
        QTest::newRow("own: entry the menus hide") << "b-nodisplay" << T::UserCommand << O::Opened
                                                   << QStringList{"application %X%/applications/b-nodisplay.desktop"};
        QTest::newRow("own: shell line") << "sh -c \"tool x\"" << T::UserCommand << O::Opened
                                         << QStringList{"program /usr/bin/sh -c tool x"};
        QTest::newRow("own: power off through a shell") << "sh -c \"systemctl power''off\"" << T::UserCommand
                                                        << O::Refused << none;
        QTest::newRow("own: a subcommand named init") << "tool init" << T::UserCommand << O::Opened
                                                      << QStringList{"program %D%/tool init"};
        QTest::newRow("own: another program's argument") << "tool -e halt" << T::UserCommand << O::Opened
                                                         << QStringList{"program %D%/tool -e halt"};
        QTest::newRow("own: kill tools") << "pkill -f tool" << T::UserCommand << O::Opened
                                         << QStringList{"program %D%/pkill -f tool"};
        QTest::newRow("own: power off through env") << "env A=1 systemctl poweroff" << T::UserCommand << O::Refused
                                                    << none;
        QTest::newRow("own: session entry by name") << "b-dbus-send" << T::UserCommand << O::NotFound << none;
        QTest::newRow("own: unknown name") << "no-such-tool-here" << T::UserCommand << O::NotFound << none;
    }

    // The refusals above come from the rule, not from a broken fixture:
    // every one of those entries is installed and GIO could start it.
    void bypassEntriesAreInstalled()
    {
        useTestApplications();
        for (const char *id : {"b-backslash", "b-env-options", "b-env-split", "b-sh-c", "b-python-c", "b-busybox",
                               "b-gdbus", "b-dbus-send", "b-busctl", "b-qdbus", "b-loginctl", "b-pkill", "b-nodisplay",
                               "b-other-desktop", "b-not-here"})
            QVERIFY2(platform::findApplication({QString::fromLatin1(id)}).isValid(), id);
        const platform::DesktopEntry snap = platform::findApplication({QStringLiteral("snap-notes")});
        QCOMPARE(snap.program, QStringLiteral("/usr/bin/env"));
        QCOMPARE(snap.realProgram, at("snap/bin/notes"));
    }

    void openTarget()
    {
        QFETCH(QString, target);
        QFETCH(platform::TargetOrigin, origin);
        QFETCH(platform::OpenOutcome, outcome);
        QFETCH(QStringList, opened);
        useTestApplications();
        FakeShell shell;
        LogCapture log;
        const QString text = expand(target);
        QCOMPARE(platform::openTarget(text, origin), outcome);
        for (QString &s : opened)
            s = expand(s);
        QCOMPARE(shell.summary(), opened);
        if (outcome == platform::OpenOutcome::Refused)
            QCOMPARE(log.count(QStringLiteral("shell: refused")), 1);
        if (text.size() > 3)   // "sh" is in every "shell:" line
            QVERIFY2(!log.contains(text), qPrintable(log.lines().join('\n')));
    }

    void shellFolders_data()
    {
        QTest::addColumn<QString>("shellPath");
        QTest::addColumn<QString>("opened");   // empty: not on this desktop
        QTest::newRow("my computer") << "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}" << "url file:///";
        QTest::newRow("lower case") << "::{20d04fe0-3aea-1069-a2d8-08002b30309d}" << "url file:///";
        QTest::newRow("recycle bin") << "::{645FF040-5081-101B-9F08-00AA002F954E}" << "url trash:///";
        QTest::newRow("network") << "::{208D2C60-3AEA-1069-A2D7-08002B30309D}" << "url network:///";
        QTest::newRow("documents") << "::{450D8FBA-AD25-11D0-98A8-0800361B1103}"
                                   << "url " + QUrl::fromLocalFile(QStandardPaths::writableLocation(
                                                   QStandardPaths::DocumentsLocation)).toString(QUrl::FullyEncoded);
        QTest::newRow("printers") << "::{2227A280-3AEA-1069-A2DE-08002B30309D}" << "";
        QTest::newRow("briefcase") << "::{85BBD920-42A0-1069-A2E4-08002B30309D}" << "";
        QTest::newRow("not a folder") << "::{00000000-0000-0000-0000-000000000000}" << "";
    }

    void shellFolders()
    {
        QFETCH(QString, shellPath);
        QFETCH(QString, opened);
        FakeShell shell;
        if (opened.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^shell: no folder"));
        QCOMPARE(platform::openShellFolder(shellPath), !opened.isEmpty());
        QCOMPARE(shell.summary(), opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void drives()
    {
        QCOMPARE(platform::driveRoot(QLatin1Char('c')), QStringLiteral("/"));
        QCOMPARE(platform::driveRoot(QLatin1Char('C')), QStringLiteral("/"));
        QCOMPARE(platform::driveRoot(QLatin1Char('a')), QString());
        FakeShell shell;
        QVERIFY(platform::openDrive(QLatin1Char('c')));
        QCOMPARE(shell.summary(), QStringList{"url file:///"});
    }

    void standardPrograms()
    {
        QTemporaryDir bin;
        for (const char *name : {"kcalc", "soffice", "mousepad"})
            writeFile(bin.path() + "/" + name, "#!/bin/sh\n", true);
        EnvGuard path;
        path.set("PATH", QFile::encodeName(bin.path()));
        const QString b = bin.path();
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::Calculator), QStringList{b + "/kcalc"});
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::TextEditor), QStringList{b + "/mousepad"});
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::WordProcessor),
                 (QStringList{b + "/soffice", "--writer"}));
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::Spreadsheet),
                 (QStringList{b + "/soffice", "--calc"}));
        QCOMPARE(platform::systemProgramCommand(platform::SystemProgram::ControlPanel), QStringList());
        FakeShell shell;
        QTest::ignoreMessage(QtWarningMsg, "shell: no settings program installed");
        QVERIFY(!platform::startSystemProgram(platform::SystemProgram::ControlPanel));
        QVERIFY(platform::startSystemProgram(platform::SystemProgram::Spreadsheet));
        QCOMPARE(shell.summary(), QStringList{"program " + b + "/soffice --calc"});
    }

    // Exec is split as GIO splits it when it starts the entry: field codes
    // first (their expansions quoted), then GLib's shell rules.
    void splitExec_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QStringList>("argv");
        QTest::newRow("quoted program and field code") << "\"/opt/We Chat/wechat\" \"%U\""
                                                       << QStringList{"/opt/We Chat/wechat", ""};
        QTest::newRow("codes inside and percent") << "foo --name=%f -x %% %d"
                                                  << QStringList{"foo", "--name=", "-x", "%"};
        QTest::newRow("escapes in quotes") << "a \"b \\\"c\\\" \\$d\"  e" << QStringList{"a", "b \"c\" $d", "e"};
        QTest::newRow("single quotes") << "a 'power'off 'x y'" << QStringList{"a", "poweroff", "x y"};
        QTest::newRow("backslash outside quotes") << "a power\\off b\\ c" << QStringList{"a", "poweroff", "b c"};
        QTest::newRow("empty quotes joined") << "a power''off" << QStringList{"a", "poweroff"};
        QTest::newRow("comment") << "a b #c d" << QStringList{"a", "b"};
        QTest::newRow("icon, name, file") << "app %i %c %k"
                                          << QStringList{"app", "--icon", "my icon", "It's", "/apps/x y.desktop"};
        QTest::newRow("unbalanced quote") << "a \"b" << QStringList();
        QTest::newRow("empty") << "" << QStringList();
    }

    void splitExec()
    {
        QFETCH(QString, exec);
        QTEST(platform::splitExec(exec, "my icon", "It's", "/apps/x y.desktop"), "argv");
    }

    // From outside only env's NAME=value assignments are looked through;
    // env with options is env itself (and refused).
    void realCommand_data()
    {
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QStringList>("real");
        QTest::newRow("no env") << QStringList{"a", "b"} << QStringList{"a", "b"};
        QTest::newRow("snap") << QStringList{"env", "BAMF_DESKTOP_FILE_HINT=/x.desktop", "/snap/bin/x"}
                              << QStringList{"/snap/bin/x"};
        QTest::newRow("twice") << QStringList{"/usr/bin/env", "A=1", "env", "B=2", "prog", "C=3"}
                               << QStringList{"prog", "C=3"};
        QTest::newRow("options") << QStringList{"env", "-i", "A=1", "prog"} << QStringList{"env", "-i", "A=1", "prog"};
        QTest::newRow("options after assignments") << QStringList{"env", "A=1", "-S", "prog"}
                                                   << QStringList{"env", "A=1", "-S", "prog"};
        QTest::newRow("split string") << QStringList{"env", "--split-string=prog -x"}
                                      << QStringList{"env", "--split-string=prog -x"};
        QTest::newRow("split string with =") << QStringList{"env", "-Sreboot\\_A=1"}
                                             << QStringList{"env", "-Sreboot\\_A=1"};
        QTest::newRow("only assignments") << QStringList{"env", "A=1"} << QStringList{"env", "A=1"};
    }

    void realCommand()
    {
        QFETCH(QStringList, argv);
        QTEST(platform::realCommand(argv), "real");
    }

    void desktopEntries()
    {
        QTemporaryDir home, system;
        QDir().mkpath(home.path() + "/applications");
        QDir().mkpath(system.path() + "/applications/vendor");
        const QString h = home.path() + "/applications/", s = system.path() + "/applications/";
        writeFile(s + "editor.desktop", "[Desktop Entry]\nType=Application\nName=System Editor\nExec=tool\n");
        writeFile(h + "editor.desktop", "[Desktop Entry]\nType=Application\nName=My Editor\nExec=tool %f\n"
                                        "Icon=ed\n\n[Desktop Action new]\nExec=other\n");
        writeFile(s + "vendor/chat.desktop", "[Desktop Entry]\nType=Application\nName=Chat\nName[zh_CN]=聊天\n"
                                             "Exec=tool\\sx\n");
        writeFile(s + "gone.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nExec=tool\nHidden=true\n");
        writeFile(s + "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://x.test\n");
        writeFile(s + "trial.desktop", "[Desktop Entry]\nType=Application\nName=Trial\nTryExec=no-such-tool\nExec=tool\n");
        writeFile(s + "missing.desktop", "[Desktop Entry]\nType=Application\nName=Missing\nExec=no-such-tool\n");
        EnvGuard data;
        data.set("XDG_DATA_HOME", QFile::encodeName(home.path())).set("XDG_DATA_DIRS", QFile::encodeName(system.path()));

        QStringList ids, names;
        for (const platform::DesktopEntry &e : platform::installedApplications()) {
            ids << e.id;
            names << e.name;
        }
        QCOMPARE(ids, (QStringList{"editor", "vendor-chat"}));
        QCOMPARE(names, (QStringList{"My Editor", "Chat"}));

        const platform::DesktopEntry chat = platform::findApplication({QStringLiteral("聊天")});
        QCOMPARE(chat.id, QStringLiteral("vendor-chat"));
        QCOMPARE(chat.program, at("tool"));
        QCOMPARE(chat.arguments, QStringList{"x"});   // "\s" is a blank between two tokens
        QCOMPARE(platform::findApplication({QStringLiteral("CHAT")}).id, QStringLiteral("vendor-chat"));
        QCOMPARE(platform::findApplication({QStringLiteral("my editor")}).icon, QStringLiteral("ed"));
        QVERIFY(!platform::findApplication({QStringLiteral("gone"), QStringLiteral("missing")}).isValid());
    }

    // The look-ups use one index of the entries, which follows every change
    // in the applications folders: a new file, one rewritten in place, one
    // removed, a new subfolder, and a folder that appears only later.
    void indexFollowsChanges()
    {
        QTemporaryDir home, system;
        const QString h = home.path() + "/applications/", s = system.path() + "/applications/";
        QDir().mkpath(h);
        EnvGuard data;
        data.set("XDG_DATA_HOME", QFile::encodeName(home.path())).set("XDG_DATA_DIRS", QFile::encodeName(system.path()));
        auto ids = [] {
            QStringList out;
            for (const platform::DesktopEntry &e : platform::installedApplications())
                out << e.id + "=" + e.name;
            return out;
        };
        writeFile(h + "one.desktop", "[Desktop Entry]\nType=Application\nName=One\nExec=tool\n");
        QCOMPARE(ids(), QStringList{"one=One"});
        writeFile(h + "two.desktop", "[Desktop Entry]\nType=Application\nName=Two\nExec=tool\n");
        QCOMPARE(ids(), (QStringList{"one=One", "two=Two"}));
        writeFile(h + "one.desktop", "[Desktop Entry]\nType=Application\nName=First\nExec=tool\n");
        QCOMPARE(platform::findApplication({"first"}).id, QStringLiteral("one"));
        QVERIFY(!platform::findApplication({"one"}).name.startsWith("One"));
        QVERIFY(QFile::remove(h + "two.desktop"));
        QCOMPARE(ids(), QStringList{"one=First"});
        QDir().mkpath(h + "vendor");
        writeFile(h + "vendor/three.desktop", "[Desktop Entry]\nType=Application\nName=Three\nExec=tool\n");
        QCOMPARE(ids(), (QStringList{"one=First", "vendor-three=Three"}));
        writeFile(h + "vendor/three.desktop", "[Desktop Entry]\nType=Application\nName=Three\nExec=tool\nHidden=true\n");
        QCOMPARE(ids(), QStringList{"one=First"});
        QDir().mkpath(s);
        writeFile(s + "four.desktop", "[Desktop Entry]\nType=Application\nName=Four\nExec=tool\n");
        QCOMPARE(ids(), (QStringList{"one=First", "four=Four"}));
        // A changed Exec line is judged as it is now.
        useTestApplications();
        FakeShell shell;
        QCOMPARE(platform::openTarget("my editor", platform::TargetOrigin::Outside), platform::OpenOutcome::Opened);
        const QString editor = xdg.path() + "/applications/editor.desktop";
        QFile f(editor);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        f.close();
        writeFile(editor, "[Desktop Entry]\nType=Application\nName=My Editor\nExec=systemctl 'power'off\n");
        QCOMPARE(platform::openTarget("my editor", platform::TargetOrigin::Outside), platform::OpenOutcome::Refused);
        writeFile(editor, saved);
        QCOMPARE(shell.summary(), QStringList{"application " + editor});
    }

    // GIO starts an entry: the Exec line's field codes go, its quoting holds,
    // the program gets exactly its arguments and no shell reads them.
    void launchApplicationThroughGio()
    {
        const QString record = at("launch.log");
        writeFile(at("launch stand-in"), "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/launch.log\"\n", true);
        const QString entry = writeFile(at("launch.desktop"),
                                        "[Desktop Entry]\nType=Application\nName=Launch\nExec=\"" + at("launch stand-in").toUtf8()
                                            + "\" --new \"two words\" %U ';' $HOME\n");
        QFile::remove(record);
        platform::DesktopShell desktop;
        QVERIFY(desktop.launchApplication(entry));
        QTRY_VERIFY(QFileInfo(record).size() > 0);
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("--new|two words|;|$HOME|"));

        QTest::ignoreMessage(QtWarningMsg, "shell: not a usable desktop entry");
        QVERIFY(!desktop.launchApplication(at("notes.txt")));
    }

    // The power-off command is a setting; here stand-ins that record their
    // arguments or fail. The report comes later, through the event loop.
    void powerOffRunsTheConfiguredCommand_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("ok");
        QTest::newRow("succeeds") << "printf '%s|' \"$@\" > \"$(dirname \"$0\")/poweroff.log\"" << true;
        QTest::newRow("fails") << "printf '%s|' \"$@\" > \"$(dirname \"$0\")/poweroff.log\"; exit 1" << false;
    }

    void powerOffRunsTheConfiguredCommand()
    {
        QFETCH(QString, script);
        QFETCH(bool, ok);
        const QString record = at("poweroff.log");
        QFile::remove(record);
        const QString standIn = writeFile(at("poweroff stand-in"), "#!/bin/sh\n" + script.toUtf8() + "\n", true);
        platform::DesktopShell desktop;
        int reports = 0;
        bool result = !ok;
        if (!ok)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^shell: the power-off command failed"));
        desktop.powerOff({standIn, QStringLiteral("--now"), QStringLiteral("two words")}, [&](bool r) {
            ++reports;
            result = r;
        });
        QCOMPARE(reports, 0);   // nothing waits for the command
        QTRY_COMPARE(reports, 1);
        QCOMPARE(result, ok);
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("--now|two words|"));
    }

    void powerOffWithoutCommand()
    {
        platform::DesktopShell desktop;
        QList<bool> reports;
        QTest::ignoreMessage(QtWarningMsg, "shell: no power-off command configured");
        desktop.powerOff({}, [&](bool r) { reports << r; });
        QCOMPARE(reports, QList<bool>{false});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^shell: cannot start"));
        desktop.powerOff({QStringLiteral("/nonexistent/poweroff")}, [&](bool r) { reports << r; });
        QTRY_COMPARE(reports, (QList<bool>{false, false}));
    }
};

AMBERTIDE_TEST_MAIN(TestShellTargets)
#include "tst_shelltargets.moc"
