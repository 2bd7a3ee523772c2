// The rule for what text from outside may start and what the user's own
// commands may start, both directions in one table of installed entries,
// each started for real: through GIO for entries, as a detached process for
// own commands. Every program is a recording stand-in on a search path of
// its own (the power, session and privilege tools too, also behind the
// links and the hard link below); a stand-in that runs appends "name
// arguments" to a record, so the record shows exactly what started. Real
// programs are named by their absolute paths only (env, nice, sh, bash) and
// find nothing but the stand-ins; both buses point at nothing, so GIO runs
// a D-Bus activatable entry's Exec itself and no call reaches a real bus.
#include "platform/desktopentries.h"
#include "platform/linux/desktopshell.h"
#include "platform/shell.h"
#include "tests/support/envguard.h"
#include "tests/support/executable.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The desktop shell, counting what it is asked to start.
class CountingDesktop : public platform::DesktopShell
{
public:
    CountingDesktop() { platform::setShell(this); }
    ~CountingDesktop() override { platform::setShell(nullptr); }
    bool launchApplication(const QString &desktopFile) override
    {
        ++starts;
        return DesktopShell::launchApplication(desktopFile);
    }
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory = QString()) override
    {
        ++starts;
        return DesktopShell::startProgram(program, arguments, workingDirectory);
    }
    int starts = 0;
};

struct EntryRow {
    const char *id;
    const char *body;     // the lines below Type and Name; %B% the stand-ins, %F% the files, %X% the data folder
    const char *started;  // the record's line; empty: refused
};

// Each entry once, refused or started from outside. The refused ones are
// valid entries GIO starts (entriesAreStartable).
const QList<EntryRow> &entryRows()
{
    static const QList<EntryRow> rows = {
        // env's own grammar: -S splits at \_ and expands ${NAME}.
        {"env-split", "Exec=/usr/bin/env -S 'systemctl\\\\_poweroff'", ""},
        {"env-split-long", "Exec=/usr/bin/env \"--split-string=systemctl\\\\_reboot\"", ""},
        {"env-split-variable", "Exec=/usr/bin/env -S'${TOOL} poweroff'", ""},
        {"env-options", "Exec=/usr/bin/env -i PATH=%B% systemctl suspend", ""},
        // Wrappers that run their operands.
        {"nice-init", "Exec=/usr/bin/nice init 0", ""},
        {"nohup", "Exec=/usr/bin/nohup halt", ""},
        {"setsid", "Exec=/usr/bin/setsid reboot", ""},
        {"timeout", "Exec=/usr/bin/timeout 60 poweroff", ""},
        {"stdbuf", "Exec=/usr/bin/stdbuf -o0 shutdown -h now", ""},
        {"xargs", "Exec=/usr/bin/xargs -a /dev/null reboot", ""},
        {"systemd-run", "Exec=systemd-run --user systemctl poweroff", ""},
        {"flatpak-spawn", "Exec=flatpak-spawn --host systemctl poweroff", ""},
        // Launchers of other entries.
        {"gtk-launch", "Exec=gtk-launch systemctl-off", ""},
        {"gio-launch", "Exec=gio launch %X%/applications/systemctl-off.desktop", ""},
        {"dex", "Exec=dex %X%/applications/systemctl-off.desktop", ""},
        {"kioclient", "Exec=kioclient5 exec %X%/applications/systemctl-off.desktop", ""},
        {"exo-open", "Exec=exo-open %X%/applications/systemctl-off.desktop", ""},
        // Terminals given a command.
        {"xterm-e", "Exec=xterm -e 'systemctl halt'", ""},
        {"gnome-terminal", "Exec=gnome-terminal -- systemctl poweroff", ""},
        {"konsole", "Exec=konsole --noclose -e loginctl terminate-user me", ""},
        {"guake", "Exec=guake --execute-command='systemctl poweroff'", ""},
        {"tilda", "Exec=tilda -chalt", ""},
        {"snap-terminal", "Exec=%F%/snap/bin/xterm -e 'systemctl halt'", ""},
        // Code on a shell's or an interpreter's command line, wherever the flag stands.
        {"bash-c", "Exec=/bin/bash --login -o errexit -c 'systemctl poweroff'", ""},
        {"python-c", "Exec=python3 -W ignore -c \"import os; os.system('systemctl poweroff')\"", ""},
        {"awk-text", "Exec=awk 'BEGIN { system(\"systemctl poweroff\") }'", ""},
        {"perl-cluster", "Exec=perl -l015we 'system \"systemctl\", \"poweroff\"'", ""},
        {"bash-function", "Exec=/usr/bin/env 'BASH_FUNC_printf%%%%=() { systemctl poweroff; }' /bin/bash %F%/run.sh",
         ""},
        {"shell-script-stdin", "Exec=/bin/sh /dev/stdin", ""},
        {"flatpak-shell", "Exec=flatpak run --command=sh org.example.Shell -c 'systemctl poweroff'", ""},
        // Power, session and privilege tools, also under harmless names.
        {"systemctl-off", "Exec=systemctl poweroff", ""},
        {"loginctl", "Exec=loginctl terminate-user me", ""},
        {"shutdown", "Exec=shutdown -h now", ""},
        {"pkexec", "Exec=pkexec reboot", ""},
        {"sudo", "Exec=sudo poweroff", ""},
        {"pkill", "Exec=pkill -KILL -u me", ""},
        {"link-to-systemctl", "Exec=notes poweroff", ""},
        {"hard-link-to-poweroff", "Exec=player --fullscreen", ""},
        {"link-to-a-shell", "Exec=texteditor -c 'systemctl poweroff'", ""},
        {"gdbus-login1", "Exec=gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 "
                         "--method org.freedesktop.login1.Manager.PowerOff false", ""},
        {"dbus-send-logout", "Exec=dbus-send --session --dest=org.gnome.SessionManager /org/gnome/SessionManager "
                             "org.gnome.SessionManager.Logout uint32:1", ""},
        {"org.example.Off", "Exec=systemctl poweroff\nDBusActivatable=true", ""},
        // Not for the menus, as GIO reads the keys.
        {"nodisplay", "Exec=firefox --hidden\nNoDisplay=1", ""},
        {"hidden", "Exec=firefox --hidden\nHidden=1", ""},
        {"other-desktop", "Exec=firefox --kde\nOnlyShowIn=KDE;", ""},

        // Ordinary entries: their arguments are their own.
        {"firefox", "Exec=firefox %u", "firefox"},
        {"firefox-logout", "Exec=firefox https://example.org/logout", "firefox https://example.org/logout"},
        {"gedit-notes", "Exec=gedit ~/shutdown-notes.txt", "gedit ~/shutdown-notes.txt"},
        {"writer", "Exec=libreoffice --writer %U", "libreoffice --writer"},
        {"vlc-words", "Exec=vlc rc nu halt systemctl", "vlc rc nu halt systemctl"},
        {"rc", "Exec=rc", "rc"},
        {"nu", "Exec=nu", "nu"},
        {"env-assignments", "Exec=/usr/bin/env LANG=C MOZ_X11=1 firefox --private", "firefox --private"},
        {"snap-notes", "Exec=/usr/bin/env BAMF_DESKTOP_FILE_HINT=/var/lib/snapd/desktop/applications/notes_notes.desktop "
                       "%F%/snap/bin/notes %U", "notes"},
        {"org.example.Viewer", "Exec=flatpak run --branch=stable --arch=x86_64 --command=viewer --file-forwarding "
                               "org.example.Viewer @@u %U @@",
         "flatpak run --branch=stable --arch=x86_64 --command=viewer --file-forwarding org.example.Viewer @@u @@"},
        {"script-through-bash", "Exec=/bin/bash %F%/run.sh --start", "run.sh --start"},
        {"script-in-path", "Exec=/bin/sh run.sh --here\nPath=%F%", "run.sh --here"},
        {"python-script", "Exec=python3 -W ignore %F%/app.py", "python3 -W ignore %F%/app.py"},
        {"org.example.Browser", "Exec=firefox --new-window\nDBusActivatable=true", "firefox --new-window"},
        {"in-a-terminal", "Exec=htop --tree\nTerminal=true", "gnome-terminal -- htop --tree"},
        {"terminal", "Exec=gnome-terminal --window", "gnome-terminal --window"},
        {"gdbus-notes", "Exec=gdbus call --session --dest org.example.Notes --object-path /org/example/Notes "
                        "--method org.example.Notes.Show",
         "gdbus call --session --dest org.example.Notes --object-path /org/example/Notes --method "
         "org.example.Notes.Show"},
        {"pkill-firefox", "Exec=pkill firefox", ""},
    };
    return rows;
}

} // namespace

class TestEntryRule : public QObject
{
    Q_OBJECT
    QTemporaryDir bin;     // %B%: the stand-ins, the only search path
    QTemporaryDir files;   // %F%: scripts, the snap folder
    QTemporaryDir xdg;     // %X%: the only applications folder
    EnvGuard env;

    QString record() const { return files.path() + QStringLiteral("/record"); }
    QString expand(QString s) const
    {
        return s.replace(QLatin1String("%B%"), bin.path())
            .replace(QLatin1String("%F%"), files.path())
            .replace(QLatin1String("%X%"), xdg.path());
    }
    QString entryFile(const QString &id) const { return xdg.path() + "/applications/" + id + ".desktop"; }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    // The lines the stand-ins wrote since the record was last emptied.
    QStringList recorded() const
    {
        QFile f(record());
        if (!f.open(QIODevice::ReadOnly))
            return QStringList();
        QStringList lines;
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                lines << QString::fromUtf8(l.trimmed());
        return lines;
    }
    void clearRecord() const { QFile::remove(record()); }

private slots:
    void initTestCase()
    {
        const QByteArray standIn = "#!/bin/sh\nprintf '%s\\n' \"${0##*/} $*\" >> '" + QFile::encodeName(record()) + "'\n";
        for (const char *name :
             {"firefox", "gedit", "libreoffice", "vlc", "htop", "rc", "nu", "dash", "python3", "perl", "awk", "flatpak",
              "flatpak-spawn", "snap", "systemd-run", "gtk-launch", "gio", "dex", "kioclient5", "exo-open", "xterm",
              "gnome-terminal", "konsole", "guake", "tilda", "systemctl", "loginctl", "init", "halt", "poweroff", "reboot", "shutdown",
              "suspend", "pkexec", "sudo", "pkill", "kill", "gdbus", "dbus-send"})
            QVERIFY(!makeExecutable(bin.path(), QString::fromLatin1(name), standIn).isEmpty());
        // A harmless name for a link to a power tool and to a shell, and a
        // hard link of a power tool: all to stand-ins.
        QVERIFY(QFile::link(bin.path() + "/systemctl", bin.path() + "/notes"));
        QVERIFY(QFile::link(bin.path() + "/dash", bin.path() + "/texteditor"));
        QCOMPARE(::link(QFile::encodeName(bin.path() + "/poweroff").constData(),
                        QFile::encodeName(bin.path() + "/player").constData()), 0);
        // Snap's programs are links to the snap launcher in a snap/bin folder.
        QVERIFY(QDir().mkpath(files.path() + "/snap/bin"));
        QVERIFY(QFile::link(bin.path() + "/snap", files.path() + "/snap/bin/notes"));
        QVERIFY(QFile::link(bin.path() + "/snap", files.path() + "/snap/bin/xterm"));
        write(files.path() + "/run.sh", "printf '%s\\n' \"run.sh $*\" >> '" + QFile::encodeName(record()) + "'\n");
        write(files.path() + "/app.py", "print('app')\n");

        QVERIFY(QDir().mkpath(xdg.path() + "/applications"));
        for (const EntryRow &r : entryRows())
            write(entryFile(QString::fromLatin1(r.id)),
                  "[Desktop Entry]\nType=Application\nName=" + QByteArray(r.id) + "\n"
                      + expand(QString::fromUtf8(r.body)).toUtf8() + "\n");

        const QByteArray nowhere = "unix:path=" + QFile::encodeName(files.path()) + "/no-bus";
        env.set("PATH", QFile::encodeName(bin.path()))
            .set("XDG_DATA_HOME", QFile::encodeName(xdg.path()))
            .set("XDG_DATA_DIRS", QFile::encodeName(xdg.path() + "/none"))
            .set("XDG_CURRENT_DESKTOP", "GNOME")
            .set("TOOL", "systemctl")
            .set("DBUS_SYSTEM_BUS_ADDRESS", nowhere)
            .set("DBUS_SESSION_BUS_ADDRESS", nowhere);
    }

    // The refusals come from the rule: GIO makes an application of every
    // entry, with its command as written.
    void entriesAreStartable()
    {
        for (const EntryRow &r : entryRows()) {
            const platform::GioEntry gio = platform::readGioEntry(entryFile(QString::fromLatin1(r.id)));
            QVERIFY2(gio.loads, r.id);
            QVERIFY2(!gio.command.isEmpty(), r.id);
        }
        QCOMPARE(platform::readGioEntry(entryFile("env-split")).command,
                 (QStringList{"/usr/bin/env", "-S", "systemctl\\_poweroff"}));
    }

    // Text from outside names each entry by its id, by its file and as a
    // chat program (openApplication): it starts, seen in the record, or is
    // refused with nothing handed to the desktop.
    void fromOutside_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("started");
        for (const EntryRow &r : entryRows())
            QTest::newRow(r.id) << QString::fromLatin1(r.id) << expand(QString::fromUtf8(r.started));
    }

    void fromOutside()
    {
        QFETCH(QString, id);
        QFETCH(QString, started);
        for (int road = 0; road < 3; ++road) {
            clearRecord();
            CountingDesktop desktop;
            const platform::OpenOutcome outcome =
                road == 0   ? platform::openTarget(id, platform::TargetOrigin::Outside)
                : road == 1 ? platform::openTarget(entryFile(id), platform::TargetOrigin::Outside)
                            : platform::openApplication({id});
            if (started.isEmpty()) {
                // Refused by the rule, not missed: only a hidden entry is no
                // application to look up by name.
                const platform::OpenOutcome refused = road == 2 && id == QLatin1String("hidden")
                                                          ? platform::OpenOutcome::NotFound
                                                          : platform::OpenOutcome::Refused;
                QVERIFY2(outcome == refused, qPrintable(QString::number(road)));
                QCOMPARE(desktop.starts, 0);
            } else {
                QCOMPARE(outcome, platform::OpenOutcome::Opened);
                QTRY_COMPARE(recorded(), QStringList{started});
            }
        }
    }

    // The user's own commands start as written, except a power or session
    // action; an entry of the user's choice is judged the same way.
    void ownCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("started");
        QTest::newRow("pkill") << "pkill firefox" << "pkill firefox";
        QTest::newRow("kill") << "kill 4242" << "kill 4242";
        QTest::newRow("a file named halt") << "vlc ~/Music/halt" << "vlc ~/Music/halt";
        QTest::newRow("a power word in an address") << "firefox https://example.org/shutdown"
                                                    << "firefox https://example.org/shutdown";
        QTest::newRow("systemctl without a power verb") << "systemctl --user status" << "systemctl --user status";
        QTest::newRow("a shell line") << "/bin/sh -c \"vlc --loop\"" << "vlc --loop";
        QTest::newRow("entry with pkill") << "%X%/applications/pkill-firefox.desktop" << "pkill firefox";
        QTest::newRow("hidden entry by name") << "nodisplay" << "firefox --hidden";

        QTest::newRow("systemctl poweroff") << "systemctl poweroff" << "";
        QTest::newRow("a power entry by a launcher") << "gtk-launch systemctl-off" << "";
        QTest::newRow("a power entry's file by a launcher") << "dex %X%/applications/systemctl-off.desktop" << "";
        QTest::newRow("an ordinary entry by a launcher") << "gtk-launch pkill-firefox" << "gtk-launch pkill-firefox";
        QTest::newRow("reboot") << "reboot" << "";
        QTest::newRow("a link to systemctl") << "notes suspend" << "";
        QTest::newRow("a hard link to poweroff") << "player" << "";
        QTest::newRow("env -S") << "/usr/bin/env -S \"systemctl\\_poweroff\"" << "";
        QTest::newRow("env -S with a variable") << "/usr/bin/env \"--split-string=${TOOL} halt\"" << "";
        QTest::newRow("through a shell") << "/bin/sh -c \"vlc; systemctl poweroff\"" << "";
        QTest::newRow("through sudo") << "sudo -u root systemctl reboot" << "";
        QTest::newRow("through nice") << "/usr/bin/nice -n 5 init 0" << "";
        QTest::newRow("in a terminal") << "xterm -e \"systemctl halt\"" << "";
        QTest::newRow("over D-Bus") << "gdbus call --system --dest org.freedesktop.login1 --object-path "
                                       "/org/freedesktop/login1 --method org.freedesktop.login1.Manager.Suspend false"
                                    << "";
        QTest::newRow("power entry by its file") << "%X%/applications/systemctl-off.desktop" << "";
    }

    void ownCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, started);
        clearRecord();
        CountingDesktop desktop;
        const platform::OpenOutcome outcome = platform::openTarget(expand(command), platform::TargetOrigin::UserCommand);
        if (started.isEmpty()) {
            QCOMPARE(outcome, platform::OpenOutcome::Refused);
            QCOMPARE(desktop.starts, 0);
        } else {
            QCOMPARE(outcome, platform::OpenOutcome::Opened);
            QTRY_COMPARE(recorded(), QStringList{started});
        }
    }

    // Nothing started late: a refused entry left no line behind.
    void cleanupTestCase()
    {
        QTest::qWait(300);
        QCOMPARE(recorded(), QStringList());
    }
};

AMBERTIDE_TEST_MAIN(TestEntryRule)
#include "tst_entryrule.moc"
