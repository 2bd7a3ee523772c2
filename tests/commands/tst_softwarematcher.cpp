// software_b.txt and the matcher that starts an installed program by name.
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/fakeshell.h"
#include "commands/softwarelist.h"
#include "windows/mouseshowdialogex.h"
#include "tests/support/formchild.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QStackedWidget>
#include <QtTest>

// Cases that use the matcher write software_b.txt first and construct an aiuiAppliccation
// afterwards, because no case asks it to load. bSearchName() then gets a spoken text, and
// FakeShell records what would have been started, so both the return value and the start can be
// checked.
class TestSoftwareMatcher : public QObject
{
    Q_OBJECT
    QString appDir;
    QTemporaryDir xdgData;   // the only applications folder

    QString expand(QString s) const { return s.replace(QLatin1String("%APP%"), appDir); }
    // Ends with a slash, so an id can be appended directly.
    QString applications() const { return xdgData.path() + QStringLiteral("/applications/"); }

    // An installed application: its desktop entry file `id`.desktop starts
    // `program`.
    QString installEntry(const QString &id, const QString &program)
    {
        // The path returned from here is what the expected "application ..." calls are compared
        // with. A backslash in `id` is an ordinary file name character on this platform and makes
        // no subfolder.
        QFile f(applications() + id + QStringLiteral(".desktop"));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" + QFile::encodeName(program)
                    + "\n");
        return f.fileName();
    }

    // One line as the scan writes it, with the executable at appDir/exe, the
    // program of the installed application `exe`.
    QString entry(const QString &name, const QString &exe, const QString &extra = QString())
    {
        installEntry(exe, makeExecutable(appDir, exe));
        // The multi-argument arg() replaces all markers in one pass, so a marker inside a name is
        // not expanded again. entry("Microsoft Word", "word") gives the softpath "Microsoft
        // Word||<appDir>|<appDir>/word", with an empty icon field. `extra` lands behind the
        // closing quote of softpath and so has to start with a comma.
        return QStringLiteral("{\"name\":\"%1\",\"softpath\":\"%1||%2|%2/%3\"%4}").arg(name, appDir, exe, extra);
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(applications());
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdgData.path()));
        // The folder does not exist on purpose. Left unset, the variable would fall back to the
        // system's own folders, and programs of the test machine could match.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(xdgData.path() + QStringLiteral("/none")));
    }

    // Runs before each test function and each data row. Only the application directory is new;
    // desktop entries stay in xdgData, and one with the same id is overwritten.
    void init() { appDir = testenv::freshAppDir(); }

    void readerDecodesGb2312AndDropsLineEnds()
    {
        testenv::writeAppFile(QStringLiteral("software_b.txt"),
                              QByteArray("{\"name\":\"\xce\xa2\xd0\xc5\"}\r\n\r\n{\"name\":\"b\"}\r\n"));
        // Starts as false so that the last check proves readLines() set it.
        bool opened = false;
        QCOMPARE(softwarelist::readLines(&opened),
                 (QStringList{QStringLiteral("{\"name\":\"微信\"}"), QStringLiteral("{\"name\":\"b\"}")}));
        QVERIFY(opened);
    }

    void parserTakesSingleBackslashes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<QString>("softpath");
        // The C++ literal's "\\A" is one backslash in the line. JSON knows no escape \A or \e, and
        // the parser keeps just the letter, so C:\Apps\editor.exe comes out as C:Appseditor.exe.
        QTest::newRow("windows path") << "{\"name\":\"E\",\"softpath\":\"E|C:\\Apps\\editor.exe,0|C:\\Apps|C:\\Apps\\editor.exe\"}"
                                      << true << "E|C:Appseditor.exe,0|C:Apps|C:Appseditor.exe";
        QTest::newRow("doubled backslashes") << "{\"softpath\":\"C:\\\\Apps\\\\e.exe\"}" << true << "C:\\Apps\\e.exe";
        QTest::newRow("scan's \\U") << "{\"softpath\":\"C:\\Users\\demo\"}" << true << "C:Usersdemo";
        QTest::newRow("backslash u without digits") << "{\"softpath\":\"C:\\users\\demo\"}" << false << "";
        QTest::newRow("not an object") << "[\"name\"]" << false << "";
        QTest::newRow("broken") << "{\"name\":\"a" << false << "";
    }

    void parserTakesSingleBackslashes()
    {
        QFETCH(QString, line);
        QJsonObject o;
        QTEST(softwarelist::parseEntry(line, &o), "parses");
        QTEST(o.value("softpath").toString(), "softpath");
    }

    void missingFileGivesNoNames()
    {
        // Has to be announced before the message appears, and the test fails if it never does.
        QTest::ignoreMessage(QtDebugMsg, "Can't open the file!");
        FakeShell shell;
        aiuiAppliccation app;
        QVERIFY(app.softnamelist().isEmpty() && app.softrecordlist().isEmpty());
        QVERIFY(!app.bSearchName(QStringLiteral("word")));
        QVERIFY(shell.calls.isEmpty());
    }

    void namesLoadOnceEachInFileOrder()
    {
        writeSoftwareList({entry("Microsoft Word", "word"), QStringLiteral("{\"softpath\":\"no name\"}"),
                           QStringLiteral("{\"name\":\"Bad\",\"softpath\":\"C:\\users\\x\"}"),
                           entry("Editor", "editor", ",\"name1\":\"记事本|Notepad|editor\""),
                           entry("microsoft word", "word2")});
        aiuiAppliccation app;
        QCOMPARE(app.softnamelist(), (QStringList{"microsoft word", "editor", "记事本", "notepad"}));
        QCOMPARE(app.softrecordlist().size(), 4);
        // Names and records run in parallel: index 1 is "editor" and index 3 its alias "notepad",
        // so both hold the same line.
        QCOMPARE(app.softrecordlist().at(1), app.softrecordlist().at(3));
        QVERIFY(app.softrecordlist().at(0).contains(QLatin1String("/word\"")));
    }

    void match_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("started");   // the application's id; empty: no match
        QTest::newRow("微信 anywhere") << "打开微信吧" << "wechat";
        QTest::newRow("open stripped") << "Open Notepad" << "editor";
        QTest::newRow("alias") << "打开记事本" << "editor";
        // "word" is in both "Microsoft Word" and "WordPad"; the order of the list decides.
        QTest::newRow("contained in the name, first wins") << "word" << "word";
        // The text shrinks to "microsoftword" and still finds a name written with a blank.
        QTest::newRow("blanks and punctuation removed") << "Micro-soft_Word!" << "word";
        QTest::newRow("dot stays") << "microsoft.word" << "";
        QTest::newRow("empty") << "" << "";
        // Nothing is left to search for. An empty text is contained in every name, so without a
        // check of its own it would start the first program.
        QTest::newRow("only removed characters") << " -_!。" << "";
        QTest::newRow("only the prefix") << "打开" << "";
        QTest::newRow("unknown") << "photoshop" << "";
    }

    void match()
    {
        QFETCH(QString, text);
        QFETCH(QString, started);
        writeSoftwareList({entry("Microsoft Word", "word"), entry("WordPad", "wordpad"), entry("微信", "wechat"),
                           entry("Editor", "editor", ",\"name1\":\"记事本|Notepad++\"")});
        FakeShell shell;
        aiuiAppliccation app;
        QCOMPARE(app.bSearchName(text), !started.isEmpty());
        QCOMPARE(shell.summary(), started.isEmpty() ? QStringList()
                                                    : QStringList{"application " + applications() + started + ".desktop"});
    }

    void executableKeepsItsBackslashes()
    {
        // A file name with backslashes in it stands in for a Windows path;
        // the executable field names the application's desktop entry itself.
        const QString file = installEntry(QStringLiteral("Apps\\Example\\editor"),
                                          makeExecutable(appDir, QStringLiteral("editor")));
        // The path goes in unescaped, so the line holds \E and \e, which parseEntry() would reduce
        // to bare letters. The comparison below needs the full path, backslashes included.
        writeSoftwareList({QStringLiteral("{\"name\":\"Example Editor\",\"softpath\":\"Example Editor|%1,0|%2|%1\"}")
                               .arg(file, appDir)});
        FakeShell shell;
        aiuiAppliccation app;
        QVERIFY(app.bSearchName(QStringLiteral("example editor")));
        QCOMPARE(shell.summary(), QStringList{"application " + file});
    }

    void noUsablePath()
    {
        // "Short" has three fields. "Gone" has all four, but its file was never created in the
        // fresh directory.
        writeSoftwareList({QStringLiteral("{\"name\":\"Short\",\"softpath\":\"Short|icon|dir\"}"),
                           QStringLiteral("{\"name\":\"Gone\",\"softpath\":\"Gone||%1|%1/gone\"}").arg(appDir)});
        FakeShell shell;
        aiuiAppliccation app;
        // Fewer than four fields: nothing, and the next matcher runs.
        QVERIFY(!app.bSearchName(QStringLiteral("short")));
        QVERIFY(shell.calls.isEmpty());
        QVERIFY(!app.msgdialog()->isVisible());
        // An executable that is gone (or is no installed application's) is no
        // executable: nothing starts and the next matcher runs.
        QVERIFY(!app.bSearchName(QStringLiteral("gone")));
        QVERIFY(shell.calls.isEmpty());
    }

    void websiteIsOfferedForDownload()
    {
        // Viewer has a softpath whose fields after the name are empty, Player has none at all;
        // both must lead to the offer.
        writeSoftwareList({QStringLiteral("{\"name\":\"Viewer\",\"softpath\":\"Viewer|||\",\"website\":\"https://get.test/viewer\"}"),
                           QStringLiteral("{\"name\":\"Player\",\"website\":\"https://get.test/player\"}")});
        FakeShell shell;
        aiuiAppliccation app;
        // Offered, not started: the next matcher or the web search still runs.
        QVERIFY(!app.bSearchName(QStringLiteral("打开viewer")));
        QVERIFY(app.msgdialog()->isVisible());
        QCOMPARE(formChild<QStackedWidget>(app.msgdialog(), "stackedWidget")->currentIndex(), int(PageDownloadOffer));
        QCOMPARE(app.msgdialog()->downloadLink, QStringLiteral("https://get.test/viewer"));
        QVERIFY(!app.bSearchName(QStringLiteral("player")));
        // The second offer replaces the link of the first in the same dialog.
        QCOMPARE(app.msgdialog()->downloadLink, QStringLiteral("https://get.test/player"));
        QVERIFY(shell.calls.isEmpty());
    }
};

AMBERTIDE_TEST_MAIN(TestSoftwareMatcher)
#include "tst_softwarematcher.moc"
