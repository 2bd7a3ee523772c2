// The installed-software scan over a private set of desktop entries, the
// software_b.txt it writes, the matcher reading it back, and the catalogue
// page with its rows and its rescan.
#include "commands/aiuiappliccation.h"
#include "commands/softwarecon.h"
#include "commands/softwareinf.h"
#include "commands/softwarelist.h"
#include "core/inifileinf.h"
#include "platform/installedsoftware.h"
#include "tests/support/envguard.h"
#include "tests/support/fakeshell.h"
#include "tests/support/formchild.h"
#include "tests/support/testenv.h"
#include "tests/support/xdgapps.h"
#include "tests/windows/windowtest.h"

#include "commands/cmdkeyfile.h"
#include "platform/desktopentries.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/logcapture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCodec>
#include <QWidget>
#include <QtTest>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Ends the test with a message when the work it guards has not ended after
// a generous while: a hang then fails at once instead of at the time-out.
class HangGuard
{
public:
    // The lambda uses m, cv and done, so they must be constructed before the thread starts.
    explicit HangGuard(const char *what) : thread([this, what] {
        std::unique_lock<std::mutex> lock(m);
        // The predicate covers a `done` set before the wait begins as well as spurious wake-ups.
        // qFatal() ends the whole process, because a blocked test function could not return to
        // report a failure.
        if (!cv.wait_for(lock, std::chrono::seconds(60), [this] { return done; }))
            qFatal("hung: %s", what);
    }) {}
    ~HangGuard()
    {
        {
            // Setting the flag under the lock keeps the change from falling between the waiter's
            // test of `done` and its going to sleep, where the notification would be lost.
            std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        cv.notify_one();
        // Destroying a std::thread that is still joinable terminates the program, and the members
        // it uses must outlive it.
        thread.join();
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    // Has to stay the last member: members are initialised in the order of declaration, and the
    // thread uses the three above at once.
    std::thread thread;
};

// Leaves a socket file at `path` with no process behind it. Returns false if the path is too long
// for the address or the bind fails.
bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // With >= one byte stays free for the closing zero, which the zero-initialised address already
    // holds.
    if (size_t(name.size()) >= sizeof addr.sun_path)
        return false;
    memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // It is bind() that creates the file; no listen() is needed for a directory scan to meet it.
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    if (fd >= 0)
        ::close(fd);   // the socket file stays
    return ok;
}

} // namespace

// Sets LANGUAGE and LANG (LC_ALL and LC_MESSAGES unset) while it lives.
class LocaleEnvironment : public EnvGuard
{
public:
    LocaleEnvironment(const QByteArray &language, const QByteArray &lang)
    {
        // LC_ALL and LC_MESSAGES rank before LANG, so a value inherited from the machine would
        // override the one under test.
        unset("LC_ALL").unset("LC_MESSAGES").set("LANGUAGE", language).set("LANG", lang);
    }
};

// Cases put desktop entries into the private folders of `apps`, then scan them through
// platform::installedPrograms() or by constructing a softwareinf page, which also writes
// software_b.txt. An aiuiAppliccation constructed after the page reads that file, so page before
// matcher is the order that tests the whole path.
class TestSoftwareScan : public QObject
{
    Q_OBJECT

    std::unique_ptr<XdgApps> apps;
    QString bin;
    // Set by installCases(); expectedFile() puts it into a line, so it is of use only after that
    // call.
    QString iconFile;

    // The user's own folder. Its entries are listed ahead of the shared ones, and one with the
    // same file name hides the shared one.
    QString homeEntry(const QString &file) const { return apps->home.path() + "/applications/" + file; }
    QString sharedEntry(const QString &file) const { return apps->shared.path() + "/applications/" + file; }

    // The desktop entries of the scan's cases; the programs they name.
    void installCases()
    {
        const QByteArray b = QFile::encodeName(bin);
        // Programs for the entries to be left out exist too, so that "hidden" or "kde" is dropped
        // for its keys and not because its program is missing.
        for (const char *p : {"editor", "editor2", "hidden", "kde", "notgnome", "uninstall-editor", "say", "cu", "memo",
                              "viewer", "calc", "codes"})
            apps->program(QString::fromLatin1(p));
        // This icon and the one below get different plain colours, by which
        // catalogueListsTheProgramsWithIcons() tells a theme icon from an icon file.
        apps->icon("accessories-text-editor", QColor(200, 30, 30));
        iconFile = apps->shared.path() + "/calc.png";
        QImage calcIcon(48, 48, QImage::Format_ARGB32);
        calcIcon.fill(QColor(30, 200, 30));
        calcIcon.save(iconFile);

        apps->entry("a-editor.desktop", "Name=Text Editor\nIcon=accessories-text-editor\nExec=" + b + "/editor %U\n");
        apps->entry("b-hidden.desktop", "Name=Hidden Tool\nNoDisplay=true\nExec=" + b + "/hidden\n");
        apps->entry("c-kde.desktop", "Name=KDE Tool\nOnlyShowIn=KDE;\nExec=" + b + "/kde\n");
        apps->entry("d-notgnome.desktop", "Name=Not Gnome\nNotShowIn=Unity;GNOME;\nExec=" + b + "/notgnome\n");
        apps->entry("e-missing.desktop", "Name=Missing\nExec=/nonexistent/program\n");
        apps->entry("f-uninstall.desktop", "Name=Remove Editor\nExec=" + b + "/uninstall-editor\n");
        apps->entry("g-wine.desktop",
                    "Name=Uninstall Game\nExec=env WINEPREFIX=/tmp/w wine \"C:\\\\\\\\Games\\\\\\\\unins000.exe\"\n");
        apps->entry("h-quote.desktop", "Name=Say \"Hi\" \\\\\nExec=" + b + "/say\n");
        apps->entry("i-users.desktop", "Name=C\\\\users\nExec=" + b + "/cu\n");
        apps->entry("org.example.Memo.desktop", QString("Name=메모장\nExec=%1/memo\n").arg(bin).toUtf8());
        // Hides the shared viewer.desktop below, which on its own would be listed.
        apps->entry("viewer.desktop", "Name=Viewer\nHidden=true\nExec=" + b + "/viewer\n");
        // The length is given because the bytes contain a zero, at which a plain C string would
        // end.
        apps->entry("y-garbage.desktop", QByteArray("\xff\x00\x01[[[=\n\n==", 12));
        // The entry is valid apart from its size: a 2 MiB comment line takes it over the limit of
        // 65536 bytes.
        apps->entry("z-huge.desktop", "Name=Huge\nExec=" + b + "/editor\n#" + QByteArray(2 * 1024 * 1024, 'x') + "\n");

        // Same name as a-editor.desktop but another file, so it does not hide it: the platform
        // lists both, while the page keeps the first. The `false` puts an entry into the shared
        // folder.
        apps->entry("a-editor2.desktop", "Name=Text Editor\nExec=" + b + "/editor2\n", false);
        apps->entry("calc.desktop", QString("Name=计算器\nIcon=%1\nExec=%2/calc\n").arg(iconFile, bin).toUtf8(), false);
        apps->entry("codes.desktop", "Name=Field Codes\nExec=" + b + "/codes --file=%f %U %%\n", false);
        // Lies in a subfolder, and its Path key gives the folder field /tmp instead of the
        // program's own folder.
        apps->entry("kde4/shell.desktop", "Name=Shell Line\nPath=/tmp\nExec=sh -c \"echo hi; rm -rf ~/x\"\n", false);
        apps->entry("viewer.desktop", "Name=Viewer\nExec=" + b + "/viewer\n", false);
    }

    // software_b.txt as the scan of installCases() writes it.
    QByteArray expectedFile() const
    {
        // User entries come first, then shared ones, each group by file name. The softpath fields
        // are name, icon, folder and desktop entry. Names with a quote, a backslash or a character
        // outside GB2312 are escaped, and their line is marked "escaped":1; 计算器 fits the encoding
        // and stays as it is. The second Text Editor has no line.
        const QStringList lines{
            QString("{\"name\":\"Text Editor\",\"softpath\":\"Text Editor|accessories-text-editor|%1|%2\"}")
                .arg(bin, homeEntry("a-editor.desktop")),
            QString("{\"name\":\"Say \\\"Hi\\\" \\\\\",\"softpath\":\"Say \\\"Hi\\\" \\\\||%1|%2\",\"escaped\":1}")
                .arg(bin, homeEntry("h-quote.desktop")),
            QString("{\"name\":\"C\\\\users\",\"softpath\":\"C\\\\users||%1|%2\",\"escaped\":1}").arg(bin, homeEntry("i-users.desktop")),
            QString("{\"name\":\"\\uba54\\ubaa8\\uc7a5\",\"softpath\":\"\\uba54\\ubaa8\\uc7a5||%1|%2\",\"name1\":\"org.example.Memo\",\"escaped\":1}")
                .arg(bin, homeEntry("org.example.Memo.desktop")),
            QString("{\"name\":\"计算器\",\"softpath\":\"计算器|%1|%2|%3\"}").arg(iconFile, bin, sharedEntry("calc.desktop")),
            QString("{\"name\":\"Field Codes\",\"softpath\":\"Field Codes||%1|%2\"}").arg(bin, sharedEntry("codes.desktop")),
            QString("{\"name\":\"Shell Line\",\"softpath\":\"Shell Line||/tmp|%1\"}").arg(sharedEntry("kde4/shell.desktop")),
        };
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += QTextCodec::codecForName("GB2312")->fromUnicode(l) + "\r\n";
        return bytes;
    }

private slots:
    void init()
    {
        testenv::freshAppDir();
        apps = std::make_unique<XdgApps>();
        // Needs the new `apps`; the expected lines take their folder from it.
        bin = apps->bin.path();
    }

    // Runs after each data row too, also when a check failed, so no entry of one case reaches the
    // next.
    void cleanup() { apps.reset(); }

    void platformListsOnlyWhatAUserCanStart()
    {
        installCases();
        QStringList names;
        for (const platform::InstalledProgram &p : platform::installedPrograms())
            names << p.name;
        // Eight programs, with Text Editor twice: equal names are merged by the page, not here.
        QCOMPARE(names, (QStringList{"Text Editor", "Say \"Hi\" \\", "C\\users", "메모장", "Text Editor", "计算器",
                                     "Field Codes", "Shell Line"}));
    }

    // What the menus show is what GIO reads in the entry (a boolean is "true"
    // or "1", the desktop is GNOME here): the scan lists the entry exactly
    // when text from outside may start it.
    void visibilityAsGioReadsIt_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no keys") << QByteArray() << true;
        QTest::newRow("NoDisplay=true") << QByteArray("NoDisplay=true\n") << false;
        QTest::newRow("NoDisplay=1") << QByteArray("NoDisplay=1\n") << false;
        // Only the lower-case word counts as a boolean, so the key is without effect and the entry
        // stays visible.
        QTest::newRow("NoDisplay=True is no boolean") << QByteArray("NoDisplay=True\n") << true;
        QTest::newRow("NoDisplay=false") << QByteArray("NoDisplay=false\n") << true;
        QTest::newRow("Hidden=true") << QByteArray("Hidden=true\n") << false;
        QTest::newRow("Hidden=1") << QByteArray("Hidden=1\n") << false;
        QTest::newRow("Hidden=0") << QByteArray("Hidden=0\n") << true;
        // One matching desktop in the list is enough.
        QTest::newRow("only, matching") << QByteArray("OnlyShowIn=XFCE;GNOME;\n") << true;
        QTest::newRow("only, other") << QByteArray("OnlyShowIn=KDE;\n") << false;
        QTest::newRow("not, matching") << QByteArray("NotShowIn=GNOME;\n") << false;
        QTest::newRow("not, other") << QByteArray("NotShowIn=KDE;\n") << true;
    }

    void visibilityAsGioReadsIt()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, shown);
        // The entry's path is kept because a start is recorded under it. The keys under test come
        // last and follow directly on the Exec line.
        const QString entry = apps->entry("tool.desktop", "Name=Tool\nExec=" + QFile::encodeName(apps->program("tool"))
                                                              + " --new\n" + keys);
        QStringList names;
        for (const platform::InstalledProgram &p : platform::installedPrograms())
            names << p.name;
        QCOMPARE(names, shown ? QStringList{"Tool"} : QStringList());
        FakeShell shell;
        // The same entry is now asked for by id as text from outside. Scan and start have to
        // agree, or words could start a program that the menus hide.
        QCOMPARE(platform::openTarget("tool", platform::TargetOrigin::Outside),
                 shown ? platform::OpenOutcome::Opened : platform::OpenOutcome::Refused);
        QCOMPARE(shell.summary(), shown ? QStringList{"application " + entry} : QStringList());
    }

    void uninstallers_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<bool>("uninstaller");
        QTest::newRow("program") << QStringList{"/opt/app/uninstall.sh"} << true;
        // The program is wine; the uninstaller is found among its arguments.
        QTest::newRow("inno setup under wine") << QStringList{"/usr/bin/wine", "C:\\Games\\unins000.exe"} << true;
        QTest::newRow("editor") << QStringList{"/usr/bin/gedit", "--new-window"} << false;
        // An argument that begins with a dash is not taken for a program name, although it
        // contains "uninstall".
        QTest::newRow("an option is no program") << QStringList{"/usr/bin/tool", "--uninstall-hooks"} << false;
    }

    void uninstallers()
    {
        QFETCH(QStringList, command);
        QTEST(platform::isUninstallCommand(command), "uninstaller");
    }

    // The scan at the page's construction writes the file that the matcher
    // reads back and starts from.
    void scanWritesWhatTheMatcherStarts()
    {
        installCases();
        // Constructing the page is enough to scan and write; it is never shown here.
        softwareinf page;
        QCOMPARE(testenv::readAppFile("software_b.txt"), expectedFile());
        QCOMPARE(page.foundnames, (QStringList{"Text Editor", "Say \"Hi\" \\", "C\\users", "메모장", "计算器",
                                               "Field Codes", "Shell Line"}));

        FakeShell shell;
        aiuiAppliccation app;
        // Names are held in lower case, and a further name follows directly on the main one:
        // org.example.memo comes after 메모장. That makes eight names from seven lines.
        QCOMPARE(app.softnamelist(), (QStringList{"text editor", "say \"hi\" \\", "c\\users", "메모장",
                                                  "org.example.memo", "计算器", "field codes", "shell line"}));
        struct Case {
            QString said;
            QString started;
        };
        // Each is started through its own desktop entry (field codes,
        // quoting and shell syntax of an Exec line are the launcher's).
        const QList<Case> cases{
            {"打开메모장", homeEntry("org.example.Memo.desktop")},
            {"open memo", homeEntry("org.example.Memo.desktop")},
            {"计算器", sharedEntry("calc.desktop")},
            {"say \"hi\"", homeEntry("h-quote.desktop")},
            {"c\\users", homeEntry("i-users.desktop")},
            {"text editor", homeEntry("a-editor.desktop")},
            {"field codes", sharedEntry("codes.desktop")},
        };
        for (const Case &c : cases) {
            // Without this the summary would still hold the starts of the earlier cases.
            shell.calls.clear();
            // "open memo" loses its prefix, and "memo" is then found inside the further name
            // org.example.memo.
            QVERIFY2(app.bSearchName(c.said), qPrintable(c.said));
            QCOMPARE(shell.summary(), QStringList{"application " + c.started});
        }
        // Listed, but spoken words never start a shell line.
        shell.calls.clear();
        // All but the last have no line in the list. "shell line" has one and is still refused, so
        // bSearchName() returns false for it as well.
        for (const char *absent : {"hidden tool", "kde tool", "not gnome", "missing", "remove editor", "uninstall game",
                                   "viewer", "huge", "shell line"})
            QVERIFY2(!app.bSearchName(QString::fromLatin1(absent)), absent);
        QCOMPARE(shell.summary(), QStringList());
    }

    // The menus' language order, GLib's: LANGUAGE (a list) before LC_ALL,
    // LC_MESSAGES and LANG; an empty LANGUAGE counts as none.
    void menuNames_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("name");
        QTest::newRow("LANGUAGE before LANG") << QByteArray("zh_CN:zh") << QByteArray("en_US.UTF-8") << "计算器";
        // There is no name for fr, so the next language of the list is tried.
        QTest::newRow("LANGUAGE's second language") << QByteArray("fr:zh") << QByteArray("en_US.UTF-8") << "计算";
        // Neither en_GB nor en has a name, and the untranslated one is used. LANG would offer 计算器
        // but is not consulted once LANGUAGE is set.
        QTest::newRow("LANGUAGE without a translation") << QByteArray("en_GB:en") << QByteArray("zh_CN.UTF-8")
                                                        << "Calculator";
        QTest::newRow("LANGUAGE empty") << QByteArray("") << QByteArray("zh_CN.UTF-8") << "计算器";
        // zh_SG has no name of its own and falls back to the bare language zh.
        QTest::newRow("language only") << QByteArray("") << QByteArray("zh_SG.UTF-8") << "计算";
        // The encoding is dropped and the modifier kept, so the key looked up is sr_RS@latin.
        QTest::newRow("modifier") << QByteArray("") << QByteArray("sr_RS.UTF-8@latin") << "Kalkulator";
        // No sr_ME@latin exists; the country goes first and the modifier stays, which finds
        // sr@latin.
        QTest::newRow("modifier, language") << QByteArray("") << QByteArray("sr_ME@latin") << "Kalk";
        QTest::newRow("none") << QByteArray("") << QByteArray("C") << "Calculator";
    }

    void menuNames()
    {
        QFETCH(QByteArray, language);
        QFETCH(QByteArray, lang);
        const LocaleEnvironment env(language, lang);
        const QHash<QString, QString> names{{"zh_CN", "计算器"}, {"zh", "计算"}, {"sr_RS@latin", "Kalkulator"},
                                            {"sr@latin", "Kalk"}, {"de", ""}};
        QTEST(platform::menuName(names, "Calculator"), "name");
    }

    // The scan records the name the menu shows, the other as a further name.
    void scanFollowsLanguage()
    {
        const QString calc = apps->program("calc");
        apps->entry("calc.desktop", "Name=Calculator\nName[zh_CN]=\xe8\xae\xa1\xe7\xae\x97\xe5\x99\xa8\nExec="
                                        + QFile::encodeName(calc) + "\n");
        // Scans anew at each call, so it sees the language set at that moment. An empty result is
        // returned as an empty list, since first() must not be called on one.
        auto scanned = [] {
            const QList<platform::InstalledProgram> all = platform::installedPrograms();
            return all.isEmpty() ? QStringList() : QStringList{all.first().name} + all.first().otherNames;
        };
        {
            const LocaleEnvironment env("zh_CN:zh", "en_US.UTF-8");
            QCOMPARE(scanned(), (QStringList{"计算器", "Calculator"}));
        }
        {
            // With no English translation the plain name is the menu's name, and the zh_CN one is
            // not recorded as a further name.
            const LocaleEnvironment env("", "en_US.UTF-8");
            QCOMPARE(scanned(), QStringList{"Calculator"});
        }
    }

    // The name the desktop shows the user is the one recorded; the
    // untranslated one stays a further name. A "|" in a name cannot move the
    // executable out of its field.
    void userLanguageAndBars()
    {
        // Held by pointer so that it can end in the middle of the function, once the page has
        // scanned.
        std::unique_ptr<LocaleEnvironment> env(new LocaleEnvironment("", "zh_CN.UTF-8"));
        const QString calc = apps->program("calc");
        const QString pipe = apps->program("pipe");
        const QString calcEntry = apps->entry("calc.desktop",
            "Name=Calculator\nName[zh_CN]=\xe8\xae\xa1\xe7\xae\x97\xe5\x99\xa8\nExec=" + QFile::encodeName(calc) + "\n");
        // Both the name and the icon contain the separator. In the softpath the name's bar becomes
        // a blank and the icon field stays empty, so the entry's path is still the fourth field;
        // the "name" value keeps its bar.
        const QString pipeEntry = apps->entry("pipe.desktop", "Name=Pipe|Line\nIcon=a|b\nExec=" + QFile::encodeName(pipe) + "\n");
        // Here the bar is in the path itself, which cannot be altered without naming another file.
        // The entry is therefore missing from the lines below.
        apps->entry("bar|x.desktop", "Name=Bar Path\nExec=" + QFile::encodeName(pipe) + "\n");
        softwareinf page;
        // From here on the names come from the file, so the matcher must find 计算器 without the
        // Chinese locale.
        env.reset();
        QCOMPARE(page.entrylines,
                 (QStringList{QString("{\"name\":\"计算器\",\"softpath\":\"计算器||%1|%2\",\"name1\":\"Calculator\"}")
                                  .arg(bin, calcEntry),
                              QString("{\"name\":\"Pipe|Line\",\"softpath\":\"Pipe Line||%1|%2\"}").arg(bin, pipeEntry)}));
        FakeShell shell;
        aiuiAppliccation app;
        for (const char *said : {"打开计算器", "open calculator"}) {
            shell.calls.clear();
            QVERIFY2(app.bSearchName(QString::fromUtf8(said)), said);
            QCOMPARE(shell.summary(), QStringList{"application " + calcEntry});
        }
        shell.calls.clear();
        QVERIFY(app.bSearchName("pipe"));
        QCOMPARE(shell.summary(), QStringList{"application " + pipeEntry});
    }

    // Files that would block a reader or never end, in the applications
    // folder and in the application directory: the start-up (the scan, its
    // page, the voice commands' load) ends, each is skipped with one log
    // line, and the good entry is still found.
    void filesThatWouldBlockAreSkipped()
    {
        const QString apps_ = apps->home.path() + "/applications/";
        apps->entry("good.desktop", "Name=Good\nExec=" + QFile::encodeName(apps->program("good")) + "\n");
        // Opening a FIFO for reading blocks until someone opens it for writing, which nobody does
        // here.
        const QString fifo = apps->bin.path() + "/fifo";
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // A link in the applications folder whose target would block: the type of the target has
        // to be looked at, not that of the link.
        QVERIFY(QFile::link(fifo, apps_ + "fifo-link.desktop"));
        QCOMPARE(::mkfifo(QFile::encodeName(apps_ + "fifo.desktop").constData(), 0600), 0);
        QVERIFY(makeSocket(apps_ + "socket.desktop"));
        // Reading /dev/zero never reaches an end, so a reader that waits for the end of the file
        // would not return.
        QVERIFY(QFile::link("/dev/zero", apps_ + "zero.desktop"));
        apps->entry("big.desktop", "Name=Big\nExec=" + QFile::encodeName(apps->program("big")) + "\n#"
                                       + QByteArray(10 * 1024 * 1024, 'x') + "\n");
        // The application directory's own files.
        QCOMPARE(::mkfifo(QFile::encodeName(softwarelist::path()).constData(), 0600), 0);
        // The command file becomes a link to the same FIFO.
        QVERIFY(QFile::link(fifo, cmdkeyfile::path()));

        LogCapture log;
        {
            // Covers just the calls that could block; the checks of the log come after it has
            // ended.
            HangGuard guard("reading files that would block");
            QCOMPARE(cmdkeyfile::read(), QString());
            // Constructed before the page, while the list is still a FIFO, hence no names.
            aiuiAppliccation commands;
            QVERIFY(commands.softnamelist().isEmpty());
            softwareinf page;
            QCOMPARE(page.foundnames, QStringList{"Good"});
            QCOMPARE(platform::installedApplications().size(), 1);
        }
        // The five are the linked FIFO, the FIFO, the socket, the link to /dev/zero and the big
        // file. The big file's message starts with the same words and is counted again, by its
        // full text, in the next check.
        QCOMPARE(log.count("desktop entry: skipped"), 5);
        QCOMPARE(log.count("desktop entry: skipped a file of over 65536 bytes"), 1);
        QCOMPARE(log.count("software list: left unread"), 1);
        QCOMPARE(log.count("cmdkey: cannot read the command file"), 1);
        // The scan's list took the FIFO's place; the command file is left alone.
        QVERIFY(QFileInfo(softwarelist::path()).isFile());
        QVERIFY(QFileInfo(cmdkeyfile::path()).isSymLink());
    }

    // A write that fails part-way (the file size limit here; a full disk
    // does the same) leaves the old list whole and no half-written file.
    void failedWriteKeepsTheOldList()
    {
        const QByteArray old = "{\"name\":\"Old\",\"softpath\":\"Old|||/x\"}\r\n";
        testenv::writeAppFile("software_b.txt", old);
        QStringList lines;
        // Each line has at least 48 characters, so 2000 of them come to over 96000 bytes, far
        // above the limit of 16384 set below. The write thus breaks off after it has begun.
        for (int i = 0; i < 2000; ++i)
            lines << softwarelist::entryLine(QString("Program %1").arg(i), QString("Program %1|||/x").arg(i));
        // Starts as true, so only a reported failure can make it false.
        bool written = true;
        {
            // The limit holds for this block alone; the second write below has to succeed.
            FileSizeLimit limit(16 * 1024);
            // If the limit did not take hold, the write would succeed and the test would say
            // nothing about failures.
            QVERIFY(limit.active);
            written = softwarelist::writeLines(lines);
        }
        QVERIFY(!written);
        QCOMPARE(testenv::readAppFile("software_b.txt"), old);
        const QDir dir = QFileInfo(softwarelist::path()).dir();
        // The pattern also finds a temporary file that has the list's name with something
        // appended.
        QCOMPARE(dir.entryList({"software_b*"}, QDir::Files | QDir::Hidden), QStringList{"software_b.txt"});
        // Without the limit the new list replaces the old one.
        QVERIFY(softwarelist::writeLines(lines));
        QCOMPARE(softwarelist::readLines().size(), 2000);
    }

    // Empty applications folders: the scan finds nothing, the page and the
    // rescan report 0 and software_b.txt stays as it was. One entry added in
    // the same set-up is found by the next rescan, so the 0 came from a scan.
    void nothingFoundLeavesTheFile()
    {
        // With an empty file name this is the applications folder itself.
        QVERIFY(QDir().mkpath(homeEntry(QString())));
        QVERIFY(QDir().mkpath(sharedEntry(QString())));
        {
            // A scan without results does not create the list either.
            softwareinf none;
            QVERIFY(!QFile::exists(softwarelist::path()));
        }
        const QByteArray old = "{\"name\":\"Old\",\"softpath\":\"Old|||/x\"}\r\n";
        testenv::writeAppFile("software_b.txt", old);
        softwareinf page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A click on this button runs the rescan; the label can be read as soon as the click
        // returns.
        QTest::mouseClick(formChild<QPushButton>(&page, "pushButton"), Qt::LeftButton);
        QCOMPARE(formChild<QLabel>(&page, "l_title2")->text(),
                 QStringLiteral("Lintaro automatically adapt 0\n applications."));
        QCOMPARE(page.rowcount, 0);
        QCOMPARE(formChild<QWidget>(&page, "scrollAreaWidgetContents")->findChildren<softwarecon *>().size(), 0);
        QCOMPARE(testenv::readAppFile("software_b.txt"), old);

        apps->program("player");
        apps->entry("player.desktop", "Name=Player\nExec=" + QFile::encodeName(bin) + "/player\n");
        QTest::mouseClick(formChild<QPushButton>(&page, "pushButton"), Qt::LeftButton);
        QCOMPARE(formChild<QLabel>(&page, "l_title2")->text(),
                 QStringLiteral("Lintaro automatically adapt 1\n applications."));
        QCOMPARE(page.rowcount, 1);
        QCOMPARE(formChild<QWidget>(&page, "scrollAreaWidgetContents")->findChildren<softwarecon *>().size(), 1);
        QVERIFY(testenv::readAppFile("software_b.txt").contains("\"name\":\"Player\""));
    }

    void unwritableFileKeepsTheRows()
    {
        installCases();
        QDir().mkpath(softwarelist::path());   // a folder where the file should be
        // The folder in the file's place makes the open fail, and the scan's results must survive
        // that.
        QTest::ignoreMessage(QtDebugMsg, "Can't open the file!");
        softwareinf page;
        QCOMPARE(page.foundpaths.size(), 7);
    }

    void writerEscapesOnlyWhatItMust_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "Editor" << "{\"name\":\"Editor\",\"softpath\":\"Editor|||/x\"}";
        // Both readers and writers use GB2312, so a character it contains needs neither an escape
        // nor the mark.
        QTest::newRow("GB2312 Chinese") << "记事本" << "{\"name\":\"记事本\",\"softpath\":\"记事本|||/x\"}";
        QTest::newRow("control character") << "a\tb" << "{\"name\":\"a\\u0009b\",\"softpath\":\"a\\u0009b|||/x\",\"escaped\":1}";
        // JSON escapes hold 16 bits, so U+1D11E is written as a surrogate pair: less 0x10000 it is
        // 0xD11E, whose upper ten bits 0x34 give d834 and whose lower ten 0x11E give dd1e.
        QTest::newRow("outside the BMP") << "𝄞" << "{\"name\":\"\\ud834\\udd1e\",\"softpath\":\"\\ud834\\udd1e|||/x\",\"escaped\":1}";
    }

    void writerEscapesOnlyWhatItMust()
    {
        QFETCH(QString, name);
        const QString line = softwarelist::entryLine(name, name + "|||/x");
        QTEST(line, "line");
        QJsonObject names, paths;
        // The way back: names are read with parseEntry() and paths with parsePaths(), and both
        // must undo the escapes and return the text as it was given.
        QVERIFY(softwarelist::parseEntry(line, &names));
        QVERIFY(softwarelist::parsePaths(line, &paths));
        QCOMPARE(names.value("name").toString(), name);
        QCOMPARE(paths.value("softpath").toString(), name + "|||/x");
    }

    void catalogueListsTheProgramsWithIcons()
    {
        installCases();
        softwareinf page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!formChild<QStackedWidget>(&page, "stackedWidget")->isVisible());
        // The order of findChildren() is that in which the rows were added, which the indexes
        // below rely on.
        QList<softwarecon *> rows =
            formChild<QWidget>(&page, "scrollAreaWidgetContents")->findChildren<softwarecon *>();
        QCOMPARE(rows.size(), 7);
        QCOMPARE(page.rowcount, 7);
        QStringList titles;
        for (softwarecon *row : rows) {
            titles << formChild<QLabel>(row, "l_title")->text();
            // These rows come from the scan, which has no description to show.
            QVERIFY(!formChild<QLabel>(row, "l_link")->isVisible());
        }
        QCOMPARE(titles.first(), QStringLiteral("Text Editor"));
        // The theme icon and the icon file show their own pictures.
        auto colourOf = [](softwarecon *row) {
            const QPixmap pm = formChild<QLabel>(row, "l_type")->pixmap(Qt::ReturnByValue);
            // A missing picture gives an invalid colour, which equals none of the expected ones.
            return pm.isNull() ? QColor() : pm.toImage().pixelColor(16, 16);
        };
        QCOMPARE(colourOf(rows.at(0)), QColor(200, 30, 30));
        QCOMPARE(colourOf(rows.at(4)), QColor(30, 200, 30));
        windowtest::screenshot(&page, "softwareinf");
    }

    void iconRules()
    {
        softwarecon row;
        // A missing .ico shows nothing, and the executable is not asked then.
        row.setcontent(QStringLiteral("A|/nowhere/a.ico||/bin/sh"), QString());
        QVERIFY(formChild<QLabel>(&row, "l_type")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(formChild<QLabel>(&row, "l_title")->text(), QStringLiteral("A"));
        // No icon: the executable's own icon.
        softwarecon other;
        // The description shown in l_link is the "content" value of the JSON in the second
        // argument.
        other.setcontent(QStringLiteral("B|||/bin/sh"), QStringLiteral("{\"content\":\"a shell\"}"));
        QVERIFY(!formChild<QLabel>(&other, "l_type")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(formChild<QLabel>(&other, "l_link")->text(), QStringLiteral("a shell"));
        softwarecon single;
        // Without any bar the whole text is the title, and the absent fields must not be read.
        single.setcontent(QStringLiteral("Only a name"), QString());
        QCOMPARE(formChild<QLabel>(&single, "l_title")->text(), QStringLiteral("Only a name"));
    }

    void rescanReportsTheCount()
    {
        installCases();
        softwareinf page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Added after the page's first scan, so only the rescan can find it: seven rows become
        // eight.
        apps->program("player");
        apps->entry("player.desktop", "Name=Player\nExec=" + QFile::encodeName(bin) + "/player\n");

        // Setting 0: the count with "AI Adaptation" and "Cancle".
        QTest::mouseClick(formChild<QPushButton>(&page, "pushButton"), Qt::LeftButton);
        QVERIFY(formChild<QStackedWidget>(&page, "stackedWidget")->isVisible());
        QCOMPARE(formChild<QStackedWidget>(&page, "stackedWidget")->currentIndex(), 2);
        QCOMPARE(formChild<QLabel>(&page, "l_title2")->text(),
                 QStringLiteral("Lintaro automatically adapt 8\n applications."));
        QVERIFY(formChild<QPushButton>(&page, "pushButton")->isEnabled());
        // Retries until the count fits, as old rows may still be children for a moment after the
        // click.
        QTRY_COMPARE(formChild<QWidget>(&page, "scrollAreaWidgetContents")->findChildren<softwarecon *>().size(), 8);
        QVERIFY(testenv::readAppFile("software_b.txt").contains("\"name\":\"Player\""));
        windowtest::screenshot(&page, "softwareinf-rescan");

        // This button closes the panel and leaves the setting at 0, so the next rescan shows the
        // same page again.
        QTest::mouseClick(formChild<QPushButton>(&page, "btn_ok_7"), Qt::LeftButton);
        QVERIFY(!formChild<QStackedWidget>(&page, "stackedWidget")->isVisible());
        IniFileInf ini;
        QCOMPARE(ini.get_softwareflag(), 0);

        QTest::mouseClick(formChild<QPushButton>(&page, "pushButton"), Qt::LeftButton);
        QTest::mouseClick(formChild<QPushButton>(&page, "btn_ok_6"), Qt::LeftButton);
        // `ini` still has the values it read before the click, so the stored ones must be loaded
        // again.
        ini.readGlobaldata();
        QCOMPARE(ini.get_softwareflag(), 2);

        // From then on the count comes with "OK".
        QTest::mouseClick(formChild<QPushButton>(&page, "pushButton"), Qt::LeftButton);
        // With the setting at 2 the count moves to page 1 and its label l_title1. It is still 8,
        // since nothing was installed in between.
        QCOMPARE(formChild<QStackedWidget>(&page, "stackedWidget")->currentIndex(), 1);
        QCOMPARE(formChild<QLabel>(&page, "l_title1")->text(),
                 QStringLiteral("Lintaro automatically adapt 8\n applications."));
        QTest::mouseClick(formChild<QPushButton>(&page, "btn_ok_5"), Qt::LeftButton);
        QVERIFY(!formChild<QStackedWidget>(&page, "stackedWidget")->isVisible());
    }
};

AMBERTIDE_TEST_MAIN(TestSoftwareScan)
#include "tst_softwarescan.moc"
