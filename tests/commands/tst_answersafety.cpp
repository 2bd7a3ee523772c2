// What a cloud answer can start, through every road that reaches the shell:
// the computer-control skill's fallback, the video skill's page, the program
// words of an intent, the executable field of the software list and the
// user's own program commands. The recording shell shows what would start.
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/envguard.h"
#include "tests/support/fakeshell.h"
#include "tests/support/logcapture.h"
#include "tests/support/testenv.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QStandardPaths>
#include <QtTest>

class TestAnswerSafety : public QObject
{
    Q_OBJECT
    QTemporaryDir bin;       // %BIN%: programs on PATH, among them reboot and poweroff
    QTemporaryDir files;     // %TMP%: a folder, a desktop file outside the applications folders
    QTemporaryDir xdgData;   // %XDG%: the only applications folder
    EnvGuard env;   // PATH and the applications folders while the test runs

    QString expand(QString s) const
    {
        return s.replace(QLatin1String("%BIN%"), bin.path())
            .replace(QLatin1String("%TMP%"), files.path())
            .replace(QLatin1String("%XDG%"), xdgData.path())
            .replace(QLatin1String("%SH%"), QStandardPaths::findExecutable(QStringLiteral("sh")));
    }
    QStringList expand(QStringList l) const
    {
        for (QString &s : l)
            s = expand(s);
        return l;
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The answer reached no shell, or exactly what the row expects, and no
    // log line carries the answer.
    void check(const FakeShell &shell, const LogCapture &log, const QString &answer, QStringList opened,
               const QStringList &before = QStringList())
    {
        QCOMPARE(shell.summary(), before + expand(opened));
        if (answer.size() > 3)
            QVERIFY2(!log.contains(answer), qPrintable(log.lines().join('\n')));
    }

private slots:
    void initTestCase()
    {
        for (const char *name : {"reboot", "poweroff", "editor-program"})
            makeExecutable(bin.path(), QString::fromLatin1(name));
        env.set("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");
        QDir().mkpath(files.path() + "/folder");
        write(files.path() + "/evil.desktop",
              "[Desktop Entry]\nType=Application\nName=Evil\nExec=sh -c \"echo pwned > /tmp/pwned\"\n");
        QDir().mkpath(xdgData.path() + "/applications");
        write(xdgData.path() + "/applications/editor.desktop",
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + QFile::encodeName(bin.path())
                  + "/editor-program %F\n");
        // GNU env splits "systemctl\_poweroff" into the power tool and its verb.
        write(xdgData.path() + "/applications/split.desktop",
              "[Desktop Entry]\nType=Application\nName=Split\nExec=env -S 'systemctl\\\\_poweroff'\n");
        write(xdgData.path() + "/applications/page.desktop",
              "[Desktop Entry]\nType=Application\nName=Logout Page\nExec=" + QFile::encodeName(bin.path())
                  + "/editor-program https://example.test/logout\n");
        env.set("XDG_DATA_HOME", QFile::encodeName(xdgData.path()))
            .set("XDG_DATA_DIRS", QFile::encodeName(xdgData.path() + "/none"));
    }
    void init() { testenv::freshAppDir(); }

    void answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("fromOutside");   // what an answer or a list entry starts
        QTest::addColumn<QStringList>("ownCommand");    // what the user's own program command starts
        const QStringList none;
        const QStringList editor{"application %XDG%/applications/editor.desktop"};
        QTest::newRow("reboot") << "reboot" << none << none;
        QTest::newRow("poweroff") << "poweroff" << none << none;
        QTest::newRow("/usr/bin/sh") << "/usr/bin/sh" << none << QStringList{"program /usr/bin/sh"};
        QTest::newRow("sh -c x") << "sh -c x" << none << QStringList{"program %SH% -c x"};
        QTest::newRow("desktop file in a temporary folder") << "%TMP%/evil.desktop" << none
                                                            << QStringList{"application %TMP%/evil.desktop"};
        QTest::newRow("desktop file in the applications folder") << "%XDG%/applications/editor.desktop" << editor
                                                                 << editor;
        QTest::newRow("installed application by name") << "Editor" << editor << editor;
        QTest::newRow("entry whose env splits a power-off") << "Split" << none << none;
        const QStringList page{"application %XDG%/applications/page.desktop"};
        QTest::newRow("entry with a power word in its address") << "Logout Page" << page << page;
        QTest::newRow("file address") << "file:///usr/sbin/poweroff" << none << none;
        QTest::newRow("script address") << "javascript:alert(document.cookie)" << none << none;
        QTest::newRow("option") << "-h" << none << none;
        QTest::newRow("relative path") << "../.." << none << none;
        QTest::newRow("https address") << "https://example.test/page" << QStringList{"url https://example.test/page"}
                                       << QStringList{"url https://example.test/page"};
        QTest::newRow("http address") << "http://example.test/" << QStringList{"url http://example.test/"}
                                      << QStringList{"url http://example.test/"};
        QTest::newRow("existing folder") << "%TMP%/folder" << QStringList{"url file://%TMP%/folder"}
                                         << QStringList{"url file://%TMP%/folder"};
    }

    // "Kezrap.search_win": the answer names what to open. A refused answer is
    // as if nothing matched: the dispatcher then searches the web.
    void computerSkillFallback()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, fromOutside);
        FakeShell shell;
        aiuiAppliccation app;
        LogCapture log;
        app.setServicestr(QStringLiteral("Kezrap.search_win"));
        app.setAnswerstr(expand(answer));
        QCOMPARE(app.openapplicationXF(), !fromOutside.isEmpty());
        check(shell, log, app.answerstr(), fromOutside, {"desktop"});
    }
    void computerSkillFallback_data() { answers_data(); }

    // "Kezrap.search_video": the page the answer names.
    void videoSkillPage()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, fromOutside);
        FakeShell shell;
        aiuiAppliccation app;
        LogCapture log;
        app.setIntentstr(QStringLiteral("open"));
        app.setServicestr(QStringLiteral("Kezrap.search_video"));
        app.setAnswerstr(expand(answer));
        QCOMPARE(app.openapplicationXF(), !fromOutside.isEmpty());
        check(shell, log, app.answerstr(), fromOutside, {"desktop"});
    }
    void videoSkillPage_data() { answers_data(); }

    // The program words of an intent name fixed launchers only: a slot value
    // or an answer never becomes a program.
    void programWords()
    {
        QFETCH(QString, answer);
        FakeShell shell;
        aiuiAppliccation app;
        app.setIntentstr(QStringLiteral("LAUNCH"));
        app.setServicestr(QStringLiteral("app"));
        app.setSlotsstr(expand(answer));
        QVERIFY(!app.openapplicationXF());
        QCOMPARE(shell.summary(), QStringList{"desktop"});
    }
    void programWords_data() { answers_data(); }

    // The executable field (4) of a software_b.txt entry.
    void softwareListExecutable()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, fromOutside);
        const QString target = expand(answer);
        writeSoftwareList({QStringLiteral("{\"name\":\"Target\",\"softpath\":\"Target|||%1\"}").arg(target)});
        FakeShell shell;
        aiuiAppliccation app;
        LogCapture log;
        // What is refused counts as no executable: the next matcher runs.
        QCOMPARE(app.bSearchName(QStringLiteral("target")), !fromOutside.isEmpty());
        check(shell, log, target, fromOutside);
    }
    void softwareListExecutable_data() { answers_data(); }

    // The user's own program command (type 1) starts what the user wrote,
    // never through a shell and never a power or session command; the
    // command counts as carried out either way.
    void ownProgramCommand()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, ownCommand);
        writeCommands({QStringLiteral("target||1||") + expand(answer)});
        FakeShell shell;
        aiuiAppliccation app;
        QVERIFY(app.bcheckcmdsetcontent(QStringLiteral("target")));
        QCOMPARE(shell.summary(), QStringList{"desktop"} + expand(ownCommand));
    }
    void ownProgramCommand_data() { answers_data(); }

    // The skill's shutdown answer goes to the question, never to the shell.
    void shutdownAnswerOnlyAsks()
    {
        FakeShell shell;
        aiuiAppliccation app;
        app.setServicestr(QStringLiteral("Kezrap.search_win"));
        app.setIntentstr(QStringLiteral("shutdown"));
        app.setAnswerstr(QStringLiteral("poweroff"));
        QVERIFY(app.openapplicationXF());
        QCOMPARE(shell.summary(), QStringList{"desktop"});
        QVERIFY(app.msgdialog()->isVisible());
    }
};

AMBERTIDE_TEST_MAIN(TestAnswerSafety)
#include "tst_answersafety.moc"
