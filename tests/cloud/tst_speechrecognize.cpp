// The IAT HTTP client: the signed form POST as the stand-in receives it.
#include "cloud/speechrecognize.h"
#include "tests/support/logcapture.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QUrlQuery>
#include <QtTest>

namespace {
const char kApiKey[] = "0123456789abcdef0123456789abcdef";
const char kAppId[] = "5a1b2c3d";
const QByteArray kParam = "eyJhdWUiOiJyYXciLCJlbmdpbmVfdHlwZSI6InNtczE2ayJ9";

// The header names in arrival order, the transport's own left out.
QList<QByteArray> signedHeaderOrder(const StandInRequest &r)
{
    static const QList<QByteArray> ours = {"method", "Content-Type", "X-Appid", "X-CurTime", "X-Param",
                                           "X-CheckSum"};
    QList<QByteArray> order;
    for (const auto &h : r.headers)
        for (const QByteArray &name : ours)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                order << name;
    return order;
}
} // namespace

class TestSpeechRecognize : public QObject
{
    Q_OBJECT
private slots:
    void init() { testenv::freshAppDir(); }

    void fixedParts()
    {
        SpeechRecognize sr;
        QCOMPARE(sr.getSRX_Param(), kParam);
        QCOMPARE(QByteArray::fromBase64(sr.getSRX_Param()), QByteArray("{\"aue\":\"raw\",\"engine_type\":\"sms16k\"}"));
        QCOMPARE(sr.Get_CheckSum("a", "b", "c"), QCryptographicHash::hash("abc", QCryptographicHash::Md5).toHex());
        QCOMPARE(sr.qs2B64(QStringLiteral("语音")), QStringLiteral("语音").toUtf8().toBase64());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(qAbs(sr.Get_CurChuo() - now) <= 1);

        const QString path = testenv::freshAppDir() + QStringLiteral("/take.raw");
        testenv::writeAppFile(QStringLiteral("take.raw"), QByteArray("\x01\x02\x03", 3));
        QCOMPARE(sr.getSRSpeechData(QFile::encodeName(path).constData()), QByteArray("{'audio': b'AQID}"));
    }

    // The request as the stand-in receives it; the stand-in recomputes the
    // checksum from its own copy of the key.
    void requestOnTheWire_data()
    {
        QTest::addColumn<QByteArray>("pcm");
        QByteArray pcm;
        for (int i = 0; i < 3000; ++i)
            pcm.append(char(i * 13 % 256));   // every base64 letter, "+" and "/" among them
        QTest::newRow("take") << pcm;
        QTest::newRow("zero bytes") << QByteArray();
    }
    void requestOnTheWire()
    {
        QFETCH(QByteArray, pcm);
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer http(StandInListener::Tls);
        QVERIFY(http.start());
        http.enqueue(StandInResponse::json("{\"code\":\"0\",\"data\":\"heard\"}"));
        testenv::setServiceValue("iathttp/url", http.url("/v1/service/v1/iat").toString());
        testenv::setServiceValue("iathttp/appid", kAppId);
        testenv::setServiceValue("iathttp/apikey", kApiKey);

        LogCapture log;
        SpeechRecognize sr;
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        sr.buildSRHttpHeader(pcm);
        QVERIFY(http.waitForRequests(1));
        const StandInRequest r = http.requests().first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path(), QByteArray("/v1/service/v1/iat"));
        QCOMPARE(signedHeaderOrder(r), (QList<QByteArray>{"method", "Content-Type", "X-Appid", "X-CurTime",
                                                           "X-Param", "X-CheckSum"}));
        QCOMPARE(r.header("method"), QByteArray("POST"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
        QCOMPARE(r.header("X-Appid"), QByteArray(kAppId));
        QCOMPARE(r.header("X-Param"), kParam);
        const QByteArray curTime = r.header("X-CurTime");
        QVERIFY(curTime.toLongLong() >= before && curTime.toLongLong() <= before + 5);
        QCOMPARE(r.header("X-CheckSum"),
                 QCryptographicHash::hash(kApiKey + curTime + kParam, QCryptographicHash::Md5).toHex());

        QVERIFY(r.body.startsWith("audio="));
        const QByteArray encoded = r.body.mid(6);
        QVERIFY(!encoded.contains('+') && !encoded.contains('/') && !encoded.contains('='));
        QCOMPARE(QByteArray::fromBase64(QByteArray::fromPercentEncoding(encoded)), pcm);
        if (pcm.isEmpty())
            QCOMPARE(r.body, QByteArray("audio="));

        // The reply is only logged; the key's checksum never is.
        QTRY_VERIFY(log.contains(QStringLiteral("iat http reply:")));
        QVERIFY(!log.contains(QString::fromLatin1(r.header("X-CheckSum"))));
        QVERIFY(!log.contains(QString::fromLatin1(kApiKey)));
    }

    void failuresAreOnlyLogged()
    {
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer http(StandInListener::Tls);
        QVERIFY(http.start());
        http.enqueue(StandInResponse::text("no", 500));
        testenv::setServiceValue("iathttp/url", http.url("/v1/service/v1/iat").toString());
        LogCapture log;
        SpeechRecognize sr;
        sr.buildSRHttpHeader("pcm");
        QTRY_VERIFY(log.contains(QStringLiteral("finishedSlot errors here")));

        // Not https, or unset: nothing is sent.
        for (const QString &bad : {QStringLiteral("http://127.0.0.1:1/v1/service/v1/iat"), QString()}) {
            testenv::setServiceValue("iathttp/url", bad);
            SpeechRecognize plain;
            log.clear();
            plain.buildSRHttpHeader("pcm");
            QVERIFY(log.contains(QStringLiteral("nothing sent")));
        }
        QCOMPARE(http.requests().size(), 1);
    }
};

AMBERTIDE_TEST_MAIN(TestSpeechRecognize)
#include "tst_speechrecognize.moc"
