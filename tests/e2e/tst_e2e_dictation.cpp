#include "tests/support/appundertest.h"
#include "tests/support/micfeeder.h"
#include "tests/support/secondkeyboard.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/standiniat.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestkeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

// Dictation as a user does it, with the built application: F19 held on the X
// server, speech from the virtual microphone, the geo-IP and IAT services as
// stand-ins on 127.0.0.1, and the recognised text (corrections included)
// read back from a text field of another program.
class TestE2eDictation : public QObject
{
    Q_OBJECT
private:
    AppUnderTest app;

    // Sends a result and then, until the field shows `shown`, the same text
    // again as a replacement (an interim result is typed only after a
    // second without typing, so one copy may pass untyped).
    bool interim(StandInIat &iat, TargetWindow &target, const QString &piece, const QString &pgs,
                 const QString &shown)
    {
        iat.reply(StandInIat::result(piece, 1, pgs));
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            if (target.waitForText(shown, 700))
                return true;
            iat.reply(StandInIat::result(piece, 1, QStringLiteral("rpl")));
        }
        qWarning() << "field holds" << target.text() << "expected" << shown;
        return false;
    }

private slots:
    void cleanup()
    {
        app.stop();
        if (QTest::currentTestFailed())
            qWarning().noquote() << "application log:\n" << app.log().join('\n');
    }

    void dictateIntoAnotherWindow()
    {
        if (!MicFeeder::available())
            QSKIP("no test microphone ($AMBERTIDE_TEST_MIC_FIFO); run through scripts/run-tests.sh");
        // The voice device: a keyboard of its own beside the core one that
        // the application types through.
        SecondKeyboard keyboard;
        QVERIFY2(keyboard.isOpen(), "needs an X display with XInput 2");

        // The application's directory: settings of a user in China who has
        // chosen Mandarin; the services' stand-ins in its service.ini.
        const QString appDir = testenv::freshAppDir();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\ncountry=CN\nlistenlang=0\n");
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer geoip(StandInListener::Tls);
        QVERIFY(geoip.start());
        geoip.enqueue(StandInResponse::json("{\"code\":8000,\"body\":{\"countryCode\":\"CN\"}}"));
        testenv::setServiceValue("geoip/url", geoip.url("/kelo-biz-app/ips/getIpInfo").toString());
        StandInIat iat;
        QVERIFY(iat.start());
        iat.configureClient();
        iat.scriptReply(StandInIat::AfterLastFrame,
                        StandInIat::result(QString::fromUtf8("天气很好。"), 2, QStringLiteral("rpl")));

        // Speech: a WAV file played into the virtual microphone, over and over.
        const QString wav = appDir + "/speech.wav";
        QVERIFY(MicFeeder::writeWav(wav, MicFeeder::rampPcm(16000 * 3, 11)));
        MicFeeder mic;
        QVERIFY(mic.start(MicFeeder::readWav(wav), true));

        QProcessEnvironment env;
        env.insert(QStringLiteral("AMBERTIDE_NET_CHECKHOST"), QStringLiteral("localhost"));
        QVERIFY(app.start(appDir, env));
        QVERIFY2(app.waitForLine(QStringLiteral("device keys set"), 30000), "the application did not come up");
        QVERIFY(app.waitForLine(QStringLiteral("countrycode:"), 15000));
        QTest::qWait(300);   // the panel closes itself 100 ms after the start

        // The window the user dictates into.
        TargetWindow target;
        QVERIFY(target.start());

        const int f19 = XTestKeyboard::deviceKeycode(1);
        keyboard.press(f19);
        QVERIFY2(app.waitForLine(QStringLiteral("xunfei start"), 10000), "no take with the IAT client");
        QVERIFY(iat.server().waitForConnections(1, 10000));
        QVERIFY(iat.waitForFrames(1, -1, 10000));
        QTest::qWait(1200);

        // Results while the user speaks; the third revises the second.
        QVERIFY(interim(iat, target, QString::fromUtf8("今天"), "apd", QString::fromUtf8("今天")));
        QVERIFY(interim(iat, target, QString::fromUtf8("天气"), "apd", QString::fromUtf8("今天天气")));
        QVERIFY(interim(iat, target, QString::fromUtf8("填写"), "rpl", QString::fromUtf8("今天填写")));
        keyboard.release(f19);

        // The last result revises it back and ends the take.
        const QString final = QString::fromUtf8("今天天气很好。");
        QVERIFY2(target.waitForText(final, 20000), qPrintable(target.text()));
        QVERIFY(app.waitForLine(QStringLiteral("stop result"), 20000));
        QTest::qWait(500);
        QCOMPARE(target.text(), final);

        const QStringList seen = target.history();
        QVERIFY(seen.contains(QString::fromUtf8("今天填写")));
        QVERIFY(seen.indexOf(QString::fromUtf8("今天填写")) < seen.lastIndexOf(final));
        QCOMPARE(iat.frames().last().status, 2);
        QVERIFY2(iat.violations().isEmpty(), qPrintable(iat.violations().join('\n')));
        QCOMPARE(app.count(QStringLiteral("NoSound")), 0);
        QCOMPARE(app.count(QStringLiteral("google start")), 0);
    }
};

AMBERTIDE_TEST_MAIN(TestE2eDictation)
#include "tst_e2e_dictation.moc"
