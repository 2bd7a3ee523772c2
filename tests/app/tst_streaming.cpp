#include "tests/support/faketypist.h"
#include "core/inifileinf.h"
#include "cloud/machinesoundxf.h"
#include "app/mainmenu.h"
#include "tests/support/micfeeder.h"
#include "tests/support/standiniat.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QThread>
#include <QtTest>

// A take from the test microphone streamed to the IAT stand-in: the stream
// carries the take's own samples, and the recogniser chosen at the start of
// the take keeps the whole take even when the choice would come out
// otherwise half-way through.
class TestStreaming : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!MicFeeder::available())
            QSKIP("no test microphone ($AMBERTIDE_TEST_MIC_FIFO); run through scripts/run-tests.sh");
    }

    void init() { testenv::freshAppDir(); }

    // The engine setting is switched off while the user speaks: the rest of
    // the take, and its end, still go to the IAT client that was started.
    void xunfeiTakeKeepsItsEngine()
    {
        testenv::writeAppFile("option.ini",
                              "[General]\nchangelang=0\nfriststart=1\ncountry=US\nlistenlang=0\ntransconfig=1\n");
        StandInIat iat;
        QVERIFY(iat.start());
        iat.configureClient();
        iat.scriptReply(StandInIat::AfterLastFrame, StandInIat::result(QString::fromUtf8("你好"), 2));
        FakeTypist typist;
        Widget w;
        MicFeeder mic;
        QVERIFY(mic.start(MicFeeder::rampPcm(16000 * 6, 7), true));

        w.setKeymode(2);
        w.setResultmode(1);
        w.StartRecorder();
        QCOMPARE(w.takeEngine(), Widget::EngineXunfei);
        QVERIFY(iat.server().waitForConnections(1, 10000));
        QTest::qWait(700);
        {
            IniFileInf s;
            s.readGlobaldata();
            s.set_transconfig(0);
        }
        QCOMPARE(w.chooseEngine(), Widget::EnginePartner);   // a new take would go elsewhere
        // A busy moment: the audio piles up while no readyRead is handled,
        // more than the stream passes on per readyRead.
        QThread::msleep(600);
        QTest::qWait(300);
        w.StopRecorder();
        QCOMPARE(w.takeEngine(), Widget::EngineXunfei);
        w.StopRecorderResult();

        const QList<StandInIat::Frame> frames = iat.frames();
        QVERIFY(frames.size() >= 2);
        QCOMPARE(frames.first().status, 0);
        QCOMPARE(frames.last().status, 2);
        QVERIFY2(iat.violations().isEmpty(), qPrintable(iat.violations().join('\n')));
        QByteArray streamed;
        for (const StandInIat::Frame &f : frames)
            streamed += f.audio;
        // The stream is the take, to its last byte.
        const QByteArray take = w.take().audio().mid(44);
        QVERIFY(take.size() > 32000);
        QCOMPARE(streamed.size(), take.size());
        QVERIFY(streamed == take);

        QCOMPARE(w.soundtxt(), QString::fromUtf8("你好"));
        while (w.txtQueued() > 0)
            QMetaObject::invokeMethod(&w, "CurtxtTimer");
        QCOMPARE(typist.replay(), QString::fromUtf8("你好"));
    }

    // The geo-IP answer arrives while a take goes to the partner's
    // recogniser: the IAT client is never started for the rest of the take.
    void partnerTakeKeepsItsEngine()
    {
        testenv::writeAppFile("option.ini", "[General]\nchangelang=0\nfriststart=1\ncountry=CN\nlistenlang=0\n");
        StandInIat iat;
        QVERIFY(iat.start());
        iat.configureClient();
        Widget w;
        MicFeeder mic;
        QVERIFY(mic.start(MicFeeder::rampPcm(16000 * 6), true));

        w.setKeymode(2);
        w.setResultmode(1);
        w.StartRecorder();
        QCOMPARE(w.takeEngine(), Widget::EnginePartner);
        QTest::qWait(500);
        w.setCountrycode(QStringLiteral("CN"));
        QCOMPARE(w.chooseEngine(), Widget::EngineXunfei);
        QTest::qWait(500);
        w.StopRecorder();
        w.StopRecorderResult();
        QCOMPARE(w.takeEngine(), Widget::EnginePartner);
        QTest::qWait(300);
        QCOMPARE(iat.server().connections().size(), 0);
        QCOMPARE(w.machinesoundxf()->socketlink, 0);

        // The next take is a new choice: now the IAT client.
        iat.scriptReply(StandInIat::AfterLastFrame, StandInIat::result(QString::fromUtf8("好的"), 2));
        w.StartRecorder();
        QCOMPARE(w.takeEngine(), Widget::EngineXunfei);
        QVERIFY(iat.server().waitForConnections(1, 10000));
        QTest::qWait(500);
        w.StopRecorder();
        w.StopRecorderResult();
        QCOMPARE(iat.frames().last().status, 2);
        QCOMPARE(w.soundtxt(), QString::fromUtf8("好的"));
    }
};

AMBERTIDE_TEST_MAIN(TestStreaming)
#include "tst_streaming.moc"
