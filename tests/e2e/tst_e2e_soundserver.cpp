#include "tests/support/appundertest.h"
#include "tests/support/micfeeder.h"
#include "tests/support/privatesoundserver.h"
#include "tests/support/secondkeyboard.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/standiniat.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"
#include "tests/support/xwindows.h"

#include <QApplication>
#include <QtTest>

// Dictation with the built application and a sound server of the test's
// own: one that is not there yet when the application starts (a session that
// starts its sound server after the auto-started programs), and one that
// restarts while it runs. The first take once the server is there records:
// the IAT stand-in hears the microphone and the text arrives in another
// program's window, with no restart of the application.
class TestE2eSoundServer : public QObject
{
    Q_OBJECT
private:
    static constexpr quint16 kFirstSample = 11;
    static inline const QString kText = QString::fromUtf8("天气很好。");

    std::unique_ptr<SecondKeyboard> keyboard;
    std::unique_ptr<StandInHttpServer> geoip;
    std::unique_ptr<StandInIat> iat;
    std::unique_ptr<PrivateSoundServer> sound;
    std::unique_ptr<MicFeeder> mic;
    std::unique_ptr<TargetWindow> target;
    std::unique_ptr<AppUnderTest> app;   // one per case: its log is the case's own
    QString appDir;
    int connections = 0;

    bool startServerAndMic()
    {
        if (!sound->start())
            return false;
        mic = std::make_unique<MicFeeder>(sound->micFifo());
        return mic->start(MicFeeder::rampPcm(16000 * 3, kFirstSample), true);
    }

    // Before the server goes: a feeder without a reader would be killed by SIGPIPE.
    void stopServerAndMic()
    {
        mic.reset();
        sound->stop();
    }

    bool startApp()
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PULSE_SERVER"), sound->address());
        env.insert(QStringLiteral("AMBERTIDE_NET_CHECKHOST"), QStringLiteral("localhost"));
        if (!app->start(appDir, env) || !app->waitForLine(QStringLiteral("device keys set"), 30000)
            || !app->waitForLine(QStringLiteral("countrycode:"), 15000))
            return false;
        QTest::qWait(300);   // the panel closes itself 100 ms after the start
        return true;
    }

    // What the stand-in heard on a connection.
    QByteArray heard(int connection)
    {
        QByteArray audio;
        for (const StandInIat::Frame &f : iat->frames(connection))
            audio += f.audio;
        return audio;
    }

    // Waits until the log has more lines starting with prefix than `seen`.
    bool moreLines(const QString &prefix, int seen, int msec)
    {
        QElapsedTimer t;
        t.start();
        while (app->count(prefix) <= seen && t.elapsed() < msec && app->isRunning())
            QTest::qWait(50);
        return app->count(prefix) > seen;
    }

    // One take of about a second: F19 held, then released; true when the
    // stand-in heard the microphone and the final text was typed.
    bool recordedTake()
    {
        target->clear();
        const int f19 = XTestKeyboard::deviceKeycode(1);
        const int started = app->count(QStringLiteral("xunfei start"));
        const int ended = app->count(QStringLiteral("stop result"));
        keyboard->press(f19);
        const bool streaming = moreLines(QStringLiteral("xunfei start"), started, 10000)
                               && iat->server().waitForConnections(++connections, 10000)
                               && iat->waitForFrames(3, connections - 1, 10000);
        QTest::qWait(500);
        keyboard->release(f19);
        if (!streaming) {
            qWarning() << "no audio reached the recogniser";
            return false;
        }
        if (!target->waitForText(kText, 20000)) {
            qWarning() << "field holds" << target->text();
            return false;
        }
        const int run = MicFeeder::rampRun(heard(connections - 1));
        if (run < 6400) {   // 0.4 s of the microphone's samples at least
            qWarning() << "the recogniser heard" << run << "samples of the microphone";
            return false;
        }
        return moreLines(QStringLiteral("stop result"), ended, 20000);
    }

private slots:
    void initTestCase()
    {
        keyboard = std::make_unique<SecondKeyboard>();
        QVERIFY2(keyboard->isOpen(), "needs an X display with XInput 2");
    }

    void init()
    {
        appDir = testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\ncountry=CN\nlistenlang=0\n");
        TestCa::shared().trustInServiceConfig();
        geoip = std::make_unique<StandInHttpServer>(StandInListener::Tls);
        QVERIFY(geoip->start());
        geoip->setHandler([](const StandInRequest &) {
            return StandInResponse::json("{\"code\":8000,\"body\":{\"countryCode\":\"CN\"}}");
        });
        testenv::setServiceValue("geoip/url", geoip->url("/kelo-biz-app/ips/getIpInfo").toString());
        iat = std::make_unique<StandInIat>();
        QVERIFY(iat->start());
        iat->configureClient();
        iat->scriptReply(StandInIat::AfterLastFrame, StandInIat::result(kText, 2, QStringLiteral("rpl")));
        sound = std::make_unique<PrivateSoundServer>();
        app = std::make_unique<AppUnderTest>();
        connections = 0;
    }

    void cleanup()
    {
        app->stop();
        if (QTest::currentTestFailed())
            qWarning().noquote() << "application log:\n" << app->log().join('\n');
        app.reset();
        target.reset();
        mic.reset();
        sound.reset();
        iat.reset();
        geoip.reset();
    }

    void serverComesAfterTheApplication()
    {
        QVERIFY(startApp());
        target = std::make_unique<TargetWindow>();
        QVERIFY(target->start());

        // A take before the server is there finds no microphone and says so
        // in the message dialog.
        const int f19 = XTestKeyboard::deviceKeycode(1);
        keyboard->press(f19);
        QVERIFY(app->waitForLine(QStringLiteral("start1 andio name"), 10000));
        QTRY_VERIFY_WITH_TIMEOUT(!xwindows::find("ambertide", QSize(320, 200)).isEmpty(), 5000);
        QVERIFY(app->count(QStringLiteral("sound server not reachable")) > 0);
        keyboard->release(f19);
        QVERIFY(app->waitForLine(QStringLiteral("stop result"), 20000));
        QCOMPARE(app->count(QStringLiteral("xunfei start")), 0);

        // The session's sound server comes up a few seconds after the application.
        QTest::qWait(2000);
        QVERIFY(startServerAndMic());
        const int nothingHeard = app->count(QStringLiteral("NoSound"));
        QVERIFY(recordedTake());
        QVERIFY(app->count(QStringLiteral("sound server reachable")) > 0);
        QCOMPARE(app->count(QStringLiteral("NoSound")), nothingHeard);
    }

    void serverRestarts()
    {
        QVERIFY(startServerAndMic());
        QVERIFY(startApp());
        target = std::make_unique<TargetWindow>();
        QVERIFY(target->start());
        QVERIFY(recordedTake());

        // The server goes and, a few seconds later, comes back.
        stopServerAndMic();
        QTest::qWait(4000);
        QVERIFY(startServerAndMic());
        QVERIFY(recordedTake());
        QCOMPARE(app->count(QStringLiteral("NoSound")), 0);
    }
};

AMBERTIDE_TEST_MAIN(TestE2eSoundServer)
#include "tst_e2e_soundserver.moc"
