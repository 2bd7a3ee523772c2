// A command whose target this computer does not have still counts as carried
// out (no search follows), and the message dialog says what is missing, once
// per take. Nothing is installed here: an empty PATH and no applications.
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/envguard.h"
#include "tests/support/fakeshell.h"
#include "tests/support/formchild.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"
#include "platform/shell.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

// Runs command entry points of a fresh aiuiAppliccation against targets that cannot be found, then
// checks three traces: the calls recorded by FakeShell, the label text in the message dialog, and
// the number of "notice:" lines in the captured log. The environment is emptied once for the whole
// class, while init() renews the application folder and language before each data row.
// beginCommandTake() marks where a take starts, so the log count shows whether a repeated command
// within it stayed quiet.
class TestMissingNotices : public QObject
{
    Q_OBJECT
    QTemporaryDir emptyBin, xdgData;
    EnvGuard env;   // PATH and the applications folders while the test runs

    // Reads the label whether or not the dialog is showing, so matching text alone does not prove
    // that the user saw it; builtinTargets() checks visibility as well.
    static QString noticeText(aiuiAppliccation &app)
    {
        return formChild<QLabel>(app.msgdialog(), "sourcelang_title_8")->text();
    }

private slots:
    void initTestCase()
    {
        // Both XDG variables need a value: when XDG_DATA_DIRS is unset, the standard falls back to
        // the system folders, and programs installed on the host could be found.
        env.set("PATH", QFile::encodeName(emptyBin.path()))
            .set("XDG_DATA_HOME", QFile::encodeName(xdgData.path()))
            .set("XDG_DATA_DIRS", QFile::encodeName(xdgData.path()));
    }
    void init()
    {
        testenv::freshAppDir();
        // Language 2 makes the expected notices English; noticeInTheInterfaceLanguage() replaces
        // this file with its own setting.
        testenv::writeAppFile(QStringLiteral("option.ini"), "[General]\nchangelang=2\n");
    }

    void builtinTargets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::newRow("calculator") << "打开计算器" << "No calculator is installed.";
        QTest::newRow("notepad") << "记事本" << "No text editor is installed.";
        QTest::newRow("control panel") << "控制面板" << "No settings program is installed.";
        QTest::newRow("word") << "word" << "No word processor is installed.";
        QTest::newRow("excel") << "excel" << "No spreadsheet program is installed.";
        QTest::newRow("scheduled tasks") << "计划任务" << "This computer has no Scheduled Tasks folder.";
        QTest::newRow("printers") << "打印机" << "This computer has no Printers folder.";
        QTest::newRow("briefcase") << "公文包" << "This computer has no Briefcase folder.";
        // The rows depend on the host, as a letter with an existing drive is left out. For "d" the
        // spoken text is "d盘" and the notice names "D:".
        for (const char *d : {"d", "e", "f", "g"})
            if (!platform::hasDrive(QLatin1Char(*d)))
                QTest::newRow(d) << QString::fromLatin1(d) + QStringLiteral("盘")
                                 << QStringLiteral("There is no drive %1:.").arg(QString::fromLatin1(d).toUpper());
    }

    // The hub tries the words and then their translation: one take, one notice.
    void builtinTargets()
    {
        QFETCH(QString, text);
        QFETCH(QString, notice);
        FakeShell shell;
        aiuiAppliccation app;
        LogCapture log;
        app.beginCommandTake();
        QVERIFY(app.openapplication(text, 0));
        // The repeat must still return true and reach the shell, giving the second "desktop",
        // while the log stays at one notice.
        QVERIFY(app.openapplication(text, 0));
        QCOMPARE(shell.summary(), (QStringList{"desktop", "desktop"}));
        QVERIFY(app.msgdialog()->isVisible());
        QCOMPARE(noticeText(app), notice);
        QCOMPARE(log.count(QStringLiteral("notice:")), 1);

        // The next take tells again.
        app.msgdialog()->hide();
        // The dialog was hidden just before, so its being visible again can only come from this
        // take.
        app.beginCommandTake();
        QVERIFY(app.openapplication(text, 0));
        QVERIFY(app.msgdialog()->isVisible());
        // The log is never cleared, so the count is cumulative: one notice from each take.
        QCOMPARE(log.count(QStringLiteral("notice:")), 2);
    }

    // The intent executor's launchers tell the same way.
    void intentLauncher()
    {
        FakeShell shell;
        aiuiAppliccation app;
        LogCapture log;
        app.beginCommandTake();
        // openapplicationXF() takes no text; the intent, service and slot set here carry the
        // request, with the program name in the slot.
        app.setIntentstr(QStringLiteral("LAUNCH"));
        app.setServicestr(QStringLiteral("app"));
        app.setSlotsstr(QStringLiteral("计算器"));
        QVERIFY(app.openapplicationXF());
        QCOMPARE(noticeText(app), QStringLiteral("No calculator is installed."));
        QCOMPARE(log.count(QStringLiteral("notice:")), 1);
    }

    void ownCommandTarget_data()
    {
        QTest::addColumn<QString>("entry");
        // An entry holds the spoken name, a kind and the target, split by "||"; the kind is 1 in
        // the program rows and 2 in the file row.
        QTest::newRow("program") << "notes||1||/nonexistent/editor";
        QTest::newRow("program name") << "notes||1||no-such-editor --new";
        QTest::newRow("file") << "notes||2||/nonexistent/notes.txt";
    }

    void ownCommandTarget()
    {
        QFETCH(QString, entry);
        writeCommands({entry});
        FakeShell shell;
        aiuiAppliccation app;
        LogCapture log;
        app.beginCommandTake();
        QVERIFY(app.bcheckcmdsetcontent(QStringLiteral("notes")));
        QVERIFY(app.bcheckcmdsetcontent(QStringLiteral("notes")));
        QCOMPARE(shell.summary(), (QStringList{"desktop", "desktop"}));
        QCOMPARE(noticeText(app), QStringLiteral("The target of the command \"notes\" was not found."));
        QCOMPARE(log.count(QStringLiteral("notice:")), 1);
        // The target's path must stay out of the log, even though the notice itself is recorded
        // there.
        QVERIFY(!log.contains(QStringLiteral("nonexistent")));
    }

    void noticeInTheInterfaceLanguage()
    {
        testenv::writeAppFile(QStringLiteral("option.ini"), "[General]\nchangelang=0\n");
        FakeShell shell;
        aiuiAppliccation app;
        // No take has been begun here, so this also shows that a new object gives its first notice
        // without beginCommandTake().
        QVERIFY(app.openapplication(QStringLiteral("计算器"), 0));
        QCOMPARE(noticeText(app), QStringLiteral("没有找到计算器程序"));
    }
};

AMBERTIDE_TEST_MAIN(TestMissingNotices)
#include "tst_missingnotices.moc"
