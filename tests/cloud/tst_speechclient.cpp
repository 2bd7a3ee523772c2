// Both recognisers driven the way the hub drives them: through the one
// SpeechClient interface, each against its stand-in service.
#include "cloud/machinesound.h"
#include "cloud/machinesoundxf.h"
#include "cloud/speechclient.h"
#include "tests/support/standiniat.h"
#include "tests/support/standinpartnerstt.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
struct Call {
    int code;
    QString text;
};
QList<Call> calls;
void record(int code, QString text, QString) { calls.append({code, text}); }

QList<int> codes()
{
    QList<int> out;
    for (const Call &c : calls)
        out << c.code;
    return out;
}

// One engine with its stand-in: how to build the client, the code its take
// starts with, how to see that audio flows and the text the take ends with.
struct Engine {
    std::unique_ptr<QObject> standin;
    std::unique_ptr<SpeechClient> client;
    QString code;
    std::function<bool()> streaming;
    QString finalText;
    QList<int> lastCodes;   // the take's closing calls, in order
};

Engine xunfei()
{
    Engine e;
    auto iat = std::make_unique<StandInIat>();
    if (!iat->start())
        return e;
    iat->configureClient();
    iat->scriptReply(StandInIat::AfterLastFrame, StandInIat::result(QString::fromUtf8("你好"), 2));
    StandInIat *raw = iat.get();
    e.streaming = [raw] { return raw->waitForFrames(1); };
    e.standin = std::move(iat);
    e.client = std::make_unique<MachineSoundXF>();
    e.code = QStringLiteral("zh_cn");
    e.finalText = QString::fromUtf8("你好");
    e.lastCodes = {ResultEnd, ResultFinal};
    return e;
}

Engine partner()
{
    Engine e;
    auto stt = std::make_unique<StandInPartnerStt>();
    if (!stt->start())
        return e;
    stt->configureClient();
    stt->setEndScript({StandInPartnerStt::transcript(QStringLiteral("hello"), true, true)});
    StandInPartnerStt *raw = stt.get();
    e.streaming = [raw] { return raw->waitForEvent(0, StandInPartnerStt::Event::Audio); };
    e.standin = std::move(stt);
    auto client = std::make_unique<MachineSound>();
    // The speech server's address comes from the server list.
    QSignalSpy listDone(client->findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished);
    listDone.wait(5000);
    e.client = std::move(client);
    e.code = QStringLiteral("en_us");
    e.finalText = QStringLiteral("hello ");
    e.lastCodes = {ResultFinal, ResultEnd};
    return e;
}

Engine make(const QString &name) { return name == QLatin1String("xunfei") ? xunfei() : partner(); }
} // namespace

class TestSpeechClient : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        testenv::freshAppDir();
        QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
        calls.clear();
    }

    void engines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("xunfei") << "xunfei";
        QTest::newRow("partner") << "partner";
    }

    // A whole take: the final text arrives, the callback is cleared after the
    // take's last call and the hub's wait ends.
    void wholeTake_data() { engines_data(); }
    void wholeTake()
    {
        QFETCH(QString, engine);
        Engine e = make(engine);
        QVERIFY(e.client);
        SpeechClient &c = *e.client;
        QVERIFY(!c.isLinked());
        c.stoptxSocket();   // nothing to give up yet

        c.clearResultText();
        c.setCallbackFunc(record);
        c.buildMTHttpfuhaosteam(e.code, 1);
        c.sndsteambuferinstert(QByteArray(6000, '\x11'));   // recorded while connecting
        QTRY_VERIFY(c.isLinked());
        QVERIFY(e.streaming());
        c.sndsteambuferinstert(QByteArray(6000, '\x22'));
        c.sndsteamunInt();

        QTRY_VERIFY(codes().size() >= 2 && codes().mid(codes().size() - 2) == e.lastCodes);
        QString final;
        for (const Call &call : calls)
            if (call.code == ResultFinal)
                final = call.text;
        QCOMPARE(final, e.finalText);
        // The hub waits while the link is up and the take is not complete.
        QTRY_VERIFY(!c.isLinked() || c.takeCompleted());
        const int n = calls.size();
        QTest::qWait(200);
        QCOMPARE(calls.size(), n);
    }

    // Giving up a stream that is up ends the link.
    void giveUp_data() { engines_data(); }
    void giveUp()
    {
        QFETCH(QString, engine);
        Engine e = make(engine);
        QVERIFY(e.client);
        SpeechClient &c = *e.client;
        c.setCallbackFunc(record);
        c.buildMTHttpfuhaosteam(e.code, 1);
        QTRY_VERIFY(c.isLinked());
        c.stoptxSocket();
        QTRY_VERIFY(!c.isLinked());
        QVERIFY(!c.takeCompleted());
    }
};

AMBERTIDE_TEST_MAIN(TestSpeechClient)
#include "tst_speechclient.moc"
