#include "tests/support/appundertest.h"
#include "tests/support/dictationpeers.h"
#include "tests/support/owndesktop.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The application and the end of its session, with the built binary on a
// desktop of the test's own: the X server killed under it (the user logs
// out, the display manager restarts) with the sound server still up, at
// several moments of a dictation take; the session manager's signals; and a
// desktop without a system tray.
class TestSessionEnd : public QObject
{
    Q_OBJECT
private:
    // A generous bound that tells an end from a hang; how fast it ends is
    // measured elsewhere.
    static constexpr int kEndBound = 15000;

    QTemporaryDir runtime{QDir::tempPath() + QStringLiteral("/ambertide-session-XXXXXX")};
    QString appDir;
    std::unique_ptr<DictationPeers> peers;   // with the first take
    int takes = 0;

    // Every way out ends within 2 s whatever the application still waits
    // on; this much longer tells an end from a wait that never ends.
    static constexpr int kQuitWait = 8000;

    // The application on the desktop, in the test's runtime directory.
    bool startOn(AppUnderTest &app, OwnDesktop &desktop, const QProcessEnvironment &extra = QProcessEnvironment())
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("DISPLAY"), desktop.display());
        env.insert(QStringLiteral("AMBERTIDE_NET_CHECKHOST"), QStringLiteral("localhost"));
        env.insert(extra);
        return app.start(appDir, env) && app.waitForLine(QStringLiteral("device keys set"), 30000);
    }

    // The network check of a key press never answers: the application is
    // started with the stalled look-up preloaded, and F19 is pressed.
    bool startWithStalledLookUp(AppUnderTest &app, OwnDesktop &desktop)
    {
        const QString host = QStringLiteral("checkhost.stalled.test");
        QProcessEnvironment env;
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(STALLEDLOOKUP_LIBRARY));
        env.insert(QStringLiteral("AMBERTIDE_TEST_STALLED_HOST"), host);
        env.insert(QStringLiteral("AMBERTIDE_NET_CHECKHOST"), host);
        // The sanitizers' run-time wants to be loaded first; the preloaded
        // library (built without them) comes before it.
        const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
        if (!startOn(app, desktop, env))
            return false;
        const int f19 = XTestKeyboard::deviceKeycode(1);
        desktop.press(f19);
        const bool stalled = app.waitForLine(QStringLiteral("stalled look-up: under way"), 10000);
        desktop.release(f19);
        return stalled;
    }

    // A start on the desktop while an instance runs: it only leaves the
    // marker and ends with status 0.
    bool furtherStartDefers(OwnDesktop &desktop)
    {
        AppUnderTest further(runtime.path());
        QProcessEnvironment env;
        env.insert(QStringLiteral("DISPLAY"), desktop.display());
        return further.start(appDir, env) && further.waitForExit(kEndBound) && further.exitCode() == 0
               && further.count(QStringLiteral("start program")) == 0;
    }

    void writeOptions(bool screenWord)
    {
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\ncountry=CN\nlistenlang=0\n"
                                            "screenword="
                                                + QByteArray(screenWord ? "1" : "0")
                                                + "\nscreenlangstr=3\nscreentranlangstr=0\n");
    }

    // Holds F19 until the stand-in has audio of a new take.
    bool holdTake(AppUnderTest &app, OwnDesktop &desktop)
    {
        desktop.press(XTestKeyboard::deviceKeycode(1));
        ++takes;
        StandInIat &iat = peers->iat();
        return app.waitForLine(QStringLiteral("xunfei start"), 10000)
               && iat.server().waitForConnections(takes, 10000) && iat.waitForFrames(2, takes - 1, 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtime.isValid());
        appDir = testenv::freshAppDir();
    }

    void cleanupTestCase() { peers.reset(); }

    void endsWithTheXServer_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("screenWord");
        for (int round = 1; round <= 2; ++round) {
            const QByteArray r = " #" + QByteArray::number(round);
            QTest::newRow("after a take" + r) << "after" << false;
            QTest::newRow("after a take, screen word on" + r) << "after" << true;
            QTest::newRow("take in flight" + r) << "flight" << false;
            QTest::newRow("typist busy" + r) << "typing" << false;
        }
    }

    void endsWithTheXServer()
    {
        QFETCH(QString, moment);
        QFETCH(bool, screenWord);
        if (!MicFeeder::available())
            QSKIP("no test microphone ($AMBERTIDE_TEST_MIC_FIFO); run through scripts/run-tests.sh");
        if (!peers) {
            peers = std::make_unique<DictationPeers>();
            QVERIFY(peers->start());
        }
        writeOptions(screenWord);
        // A long final result keeps the typist at work for a while.
        const QString final = moment == QLatin1String("typing") ? QString::fromUtf8("天气很好，适合出门。").repeated(300)
                                                                  : QString::fromUtf8("好。");
        peers->iat().scriptReply(StandInIat::AfterLastFrame, StandInIat::result(final, 2, QStringLiteral("rpl")));

        OwnDesktop desktop;
        QVERIFY2(desktop.start(true), "no desktop of its own (Xvfb, openbox, tray host)");
        AppUnderTest app(runtime.path());
        QVERIFY2(startOn(app, desktop), qPrintable(app.log().join('\n')));
        QVERIFY(app.waitForLine(QStringLiteral("countrycode:"), 15000));

        QVERIFY2(holdTake(app, desktop), qPrintable(app.log().join('\n')));
        if (moment != QLatin1String("flight")) {
            const int ended = app.count(QStringLiteral("stop result"));
            desktop.release(XTestKeyboard::deviceKeycode(1));
            if (moment == QLatin1String("typing"))
                QVERIFY(app.waitForLine(QStringLiteral("TxtStr"), 20000));
            else
                QTRY_VERIFY_WITH_TIMEOUT(app.count(QStringLiteral("stop result")) > ended, 20000);
        }

        // The sound server stays; the X server goes.
        desktop.killServer();
        QVERIFY2(app.waitForExit(kEndBound), "the application outlived its X server");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);

        // The same user's next session starts it as usual.
        OwnDesktop next;
        QVERIFY(next.start(true));
        AppUnderTest again(runtime.path());
        QVERIFY2(startOn(again, next), qPrintable(again.log().join('\n')));
        again.stop();
        QCOMPARE(again.exitCode(), 0);
    }

    void endsOnTheSessionManagersSignal_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
        QTest::newRow("SIGHUP") << int(SIGHUP) << "SIGHUP";
    }

    void endsOnTheSessionManagersSignal()
    {
        QFETCH(int, sig);
        QFETCH(QString, name);
        writeOptions(false);
        OwnDesktop desktop;
        QVERIFY(desktop.start(true));
        AppUnderTest app(runtime.path());
        QVERIFY2(startOn(app, desktop), qPrintable(app.log().join('\n')));
        ::kill(pid_t(app.pid()), sig);
        QVERIFY2(app.waitForExit(kEndBound), "the application did not end on the signal");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(app.count("session: signal " + name + " received; ending"), 1);
    }

    // A host look-up under way (the network check of a key press, from a
    // resolver that never answers) keeps no way out waiting.
    void endsWhileAHostLookUpNeverAnswers_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGHUP") << "SIGHUP";
        QTest::newRow("X server gone") << "X";
    }

    void endsWhileAHostLookUpNeverAnswers()
    {
        QFETCH(QString, end);
        writeOptions(false);
        OwnDesktop desktop;
        QVERIFY(desktop.start(true));
        AppUnderTest app(runtime.path());
        QVERIFY2(startWithStalledLookUp(app, desktop), qPrintable(app.log().join('\n')));
        if (end == QLatin1String("X"))
            desktop.killServer();
        else
            ::kill(pid_t(app.pid()), end == QLatin1String("SIGTERM") ? SIGTERM : SIGHUP);
        QVERIFY2(app.waitForExit(kQuitWait), "the application waited on the host look-up");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        if (end != QLatin1String("X"))
            QCOMPARE(app.exitCode(), 0);
    }

    // A start made while the instance ends (here: kept waiting on a host
    // look-up) waits until it is gone, then is the instance, with the keys.
    void aStartDuringTheEndRunsOnceItIsOver()
    {
        writeOptions(false);
        OwnDesktop desktop;
        QVERIFY(desktop.start(true));
        AppUnderTest app(runtime.path());
        QVERIFY2(startWithStalledLookUp(app, desktop), qPrintable(app.log().join('\n')));
        ::kill(pid_t(app.pid()), SIGTERM);
        QVERIFY(app.waitForLine(QStringLiteral("session: signal SIGTERM received; ending"), 10000));

        AppUnderTest next(runtime.path());
        QVERIFY2(startOn(next, desktop), qPrintable(next.log().join('\n')));
        QVERIFY(!app.isRunning());
        QVERIFY2(next.count(QStringLiteral("single instance: the running instance is ending")) == 1,
                 qPrintable(next.log().join('\n')));
        QCOMPARE(next.count(QStringLiteral("hot key not registered")), 0);
        const int f19 = XTestKeyboard::deviceKeycode(1);
        desktop.press(f19);
        QVERIFY(next.waitForLine(QStringLiteral("KeyRunInf: 130 1"), 10000));
        desktop.release(f19);

        // It is the instance that a further start defers to.
        QVERIFY(furtherStartDefers(desktop));
        QVERIFY(next.isRunning());
        next.stop();
        QCOMPARE(next.exitCode(), 0);
    }

    // No tray: the user is told once, a second start shows the panel, the
    // keys work, and a tray host that comes later gets the icon.
    void withoutATray()
    {
        writeOptions(false);
        OwnDesktop desktop;
        QVERIFY(desktop.start(false));
        AppUnderTest app(runtime.path());
        QVERIFY2(startOn(app, desktop), qPrintable(app.log().join('\n')));
        const QString notice = QStringLiteral("tray: no system tray on this desktop");
        QVERIFY(app.waitForLine(notice, 20000));
        // Told once a second start is answered, not before.
        const QStringList told = app.log();
        const auto lineOf = [&told](const QString &prefix) {
            for (int i = 0; i < told.size(); ++i) {
                if (told[i].startsWith(prefix))
                    return i;
            }
            return -1;
        };
        const int answered = lineOf(QStringLiteral("marker: a second start is answered from now on"));
        QVERIFY2(answered >= 0 && answered < lineOf(notice), qPrintable(told.join('\n')));

        const int f19 = XTestKeyboard::deviceKeycode(1);
        desktop.press(f19);
        QVERIFY(app.waitForLine(QStringLiteral("KeyRunInf: 130 1"), 10000));
        desktop.release(f19);
        QVERIFY(app.waitForLine(QStringLiteral("KeyRunInf: 130 2"), 10000));

        QVERIFY(!desktop.hasViewableWindow(220, 420));
        QVERIFY(furtherStartDefers(desktop));
        QVERIFY2(app.waitForLine(QStringLiteral("marker: no system tray; showing the panel"), 20000),
                 qPrintable(app.log().join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(desktop.hasViewableWindow(220, 420), 10000);

        QCOMPARE(desktop.dockedIcons(), 0);
        QVERIFY(desktop.startTray());
        QTRY_VERIFY_WITH_TIMEOUT(desktop.dockedIcons() == 1, 10000);
        QCOMPARE(app.count(notice), 1);
        app.stop();
    }
};

AMBERTIDE_TEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
