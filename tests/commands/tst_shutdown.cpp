// Shutdown words, the question in the object's own dialog, and what its
// answers do. The power-off is recorded by the fake shell, never run.
#include "commands/aiuiappliccation.h"
#include "tests/support/envguard.h"
#include "tests/support/fakeshell.h"
#include "core/inifileinf.h"
#include "windows/mouseshowdialogex.h"
#include "tests/support/formchild.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

class TestShutdown : public QObject
{
    Q_OBJECT

    // Runs `action` inside the application's event loop and tells whether
    // the application asked to quit (the loop ended by itself).
    static bool quitsApplication(std::function<void()> action)
    {
        QTimer::singleShot(0, action);
        QTimer giveUp;   // ends with this call, so it never reaches a later loop
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(300);
        return QCoreApplication::exec() == 0;
    }

    static int powerOffs(const FakeShell &shell)
    {
        return int(std::count_if(shell.calls.begin(), shell.calls.end(),
                                 [](const FakeShell::Call &c) { return c.what == QLatin1String("poweroff"); }));
    }

    // Asks the intent executor's self-confirming question.
    static void askByIntent(aiuiAppliccation &app)
    {
        app.setServicestr(QStringLiteral("Kezrap.search_win"));
        app.setAnswerstr(QStringLiteral("好的，马上关机"));
        QVERIFY(app.openapplicationXF());
    }

private slots:
    void init()
    {
        testenv::freshAppDir();
    }

    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asked");
        for (const char *t : {"shutdown", "Shut-Down!", "shut down", "power off", "POWEROFF.", "关机", "帮我关机",
                              "关机！", "Tắt máy", "tắt_máy"})
            QTest::newRow(t) << QString::fromUtf8(t) << true;
        for (const char *t : {"shut", "power", "关", "", "..."})
            QTest::newRow(*t ? t : "empty") << QString::fromUtf8(t) << false;
    }

    void words()
    {
        QFETCH(QString, text);
        QFETCH(bool, asked);
        FakeShell shell;
        aiuiAppliccation app;
        QCOMPARE(app.bcheckcmdsetclosesystemstr(text), asked);
        QCOMPARE(app.msgdialog()->isVisible(), asked);
        if (asked) {
            QCOMPARE(formChild<QStackedWidget>(app.msgdialog(), "stackedWidget")->currentIndex(), int(PageQuestion));
            QCOMPARE(formChild<QLabel>(app.msgdialog(), "msgcontent")->text(), QStringLiteral("确定要关机么？"));
            QVERIFY(!app.msgdialog()->testAttribute(Qt::WA_ShowModal));
            QVERIFY(!app.msgdialog()->countTimer.isActive());
        }
        QVERIFY(shell.calls.isEmpty());   // only the answer acts
    }

    void questionByLanguage_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("question");
        QTest::newRow("0") << 0 << "确定要关机么？";
        QTest::newRow("1") << 1 << "確定要關機嗎？";
        QTest::newRow("2") << 2 << "Are you sure to shut down?";
        QTest::newRow("3") << 3 << "電源を切る必要がありますか?";
        QTest::newRow("4") << 4 << "Are you sure to shut down?";
        QTest::newRow("255") << 255 << "Are you sure to shut down?";
    }

    void questionByLanguage()
    {
        QFETCH(int, lang);
        aiuiAppliccation app;
        IniFileInf().set_langid(lang);   // read again by the question
        QTEST(app.showshutdownstring(), "question");
    }

    void answerButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("shutsDown");
        QTest::newRow("OK shuts down and quits") << "btn_ok_5" << true;
        QTest::newRow("cancel does nothing") << "btn_exit_5" << false;
    }

    void answerButtons()
    {
        QFETCH(QString, button);
        QFETCH(bool, shutsDown);
        FakeShell shell;
        aiuiAppliccation app;
        QVERIFY(app.bcheckcmdsetclosesystemstr(QStringLiteral("shutdown")));
        QPushButton *b = app.msgdialog()->findChild<QPushButton *>(button);
        QVERIFY(b);
        QCOMPARE(quitsApplication([b] { b->click(); }), shutsDown);
        QCOMPARE(shell.summary(), shutsDown ? QStringList{"poweroff true"} : QStringList());
        QVERIFY(!app.msgdialog()->isVisible());
    }

    // A power-off command that cannot run or fails: the application keeps
    // running and the message dialog says so. The real shell runs a command
    // that can never power anything off; the click returns before it ends.
    void failedPowerOffKeepsRunning_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("fails") << QByteArray("sh -c \"sleep 0.2; exit 3\"");
        QTest::newRow("cannot start") << QByteArray("/nonexistent/poweroff --now");
    }

    void failedPowerOffKeepsRunning()
    {
        QFETCH(QByteArray, command);
        EnvGuard env;
        env.set("AMBERTIDE_SYSTEM_POWEROFF", command);
        IniFileInf().set_langid(2);
        aiuiAppliccation app;
        QVERIFY(app.bcheckcmdsetclosesystemstr(QStringLiteral("shutdown")));
        QPushButton *ok = app.msgdialog()->findChild<QPushButton *>(QStringLiteral("btn_ok_5"));
        QVERIFY(ok);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^shell: (the power-off command failed|cannot start)"));
        ok->click();
        QVERIFY(!app.msgdialog()->isVisible());   // the question closed, nothing waits
        QTRY_VERIFY(app.msgdialog()->isVisible());
        QCOMPARE(formChild<QStackedWidget>(app.msgdialog(), "stackedWidget")->currentIndex(), int(PageTextNotice));
        QCOMPARE(formChild<QLabel>(app.msgdialog(), "sourcelang_title_8")->text(),
                 QStringLiteral("The computer could not be shut down."));
        // Still running: the event loop goes on and nothing asks it to end.
        QVERIFY(!quitsApplication([] {}));
    }

    void failedPowerOffOfTheFakeShell()
    {
        FakeShell shell;
        shell.powerOffResult = false;
        aiuiAppliccation app;
        askByIntent(app);
        QVERIFY(!quitsApplication([&app] {
            for (int i = 0; i < mouseshowDialogEx::kCountdownSeconds; ++i)
                QMetaObject::invokeMethod(app.msgdialog(), "Closesystemfunc");
        }));
        QCOMPARE(powerOffs(shell), 1);
        QVERIFY(app.msgdialog()->isVisible());
        QCOMPARE(formChild<QStackedWidget>(app.msgdialog(), "stackedWidget")->currentIndex(), int(PageTextNotice));
    }

    void anythingButOkIsIgnored()
    {
        FakeShell shell;
        aiuiAppliccation app;
        for (const char *answer : {"Exit", "ok", "", "OK "})
            app.CloseSystemreceiveDataFunc(QString::fromLatin1(answer));
        QVERIFY(shell.calls.isEmpty());
    }

    void intentQuestionConfirmsItselfAfterTheCountdown()
    {
        FakeShell shell;
        aiuiAppliccation app;
        askByIntent(app);
        mouseshowDialogEx *d = app.msgdialog();
        QVERIFY(d->isVisible());
        QCOMPARE(formChild<QLabel>(d, "msgcontent")->text(), QStringLiteral("是否执行关机命令"));
        QVERIFY(formChild<QLabel>(d, "label_5")->isHidden());   // no title
        QVERIFY(d->countTimer.isActive());
        QCOMPARE(shell.summary(), QStringList{"desktop"});
        // Drive the six one-second steps.
        QVERIFY(quitsApplication([d] {
            for (int i = 0; i < mouseshowDialogEx::kCountdownSeconds; ++i)
                QMetaObject::invokeMethod(d, "Closesystemfunc");
        }));
        QCOMPARE(powerOffs(shell), 1);
    }

    void countdownAfterAPageChangeRunsNothing()
    {
        FakeShell shell;
        aiuiAppliccation app;
        askByIntent(app);
        mouseshowDialogEx *d = app.msgdialog();
        // The installed-program matcher puts a download offer on the same
        // dialog while the question counts down.
        d->showdownloadinf(QStringLiteral("https://download.test/app"));
        d->show();
        QVERIFY(!quitsApplication([d] {
            for (int i = 0; i < mouseshowDialogEx::kCountdownSeconds + 1; ++i)
                QMetaObject::invokeMethod(d, "Closesystemfunc");
        }));
        QCOMPARE(formChild<QStackedWidget>(d, "stackedWidget")->currentIndex(), int(PageDownloadOffer));
        // Closing the offer reports "Exit", which the shutdown handler ignores.
        QPushButton *no = d->findChild<QPushButton *>(QStringLiteral("btn_ok_4"));
        QVERIFY(no);
        no->click();
        QCOMPARE(powerOffs(shell), 0);
    }

    void cancelledIntentQuestionDoesNothing()
    {
        FakeShell shell;
        aiuiAppliccation app;
        askByIntent(app);
        app.msgdialog()->findChild<QPushButton *>(QStringLiteral("btn_exit_5"))->click();
        QVERIFY(!app.msgdialog()->countTimer.isActive());
        // A countdown step that was already queued finds the question gone.
        QMetaObject::invokeMethod(app.msgdialog(), "Closesystemfunc");
        QCOMPARE(powerOffs(shell), 0);
        QVERIFY(!app.msgdialog()->isVisible());
    }
};

AMBERTIDE_TEST_MAIN(TestShutdown)
#include "tst_shutdown.moc"
