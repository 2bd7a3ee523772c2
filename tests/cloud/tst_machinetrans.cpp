// The translation client against a stand-in HTTPS translation service, and
// its OTS signer.
#include "tests/support/logcapture.h"
#include "cloud/machinetrans.h"
#include "core/serviceconfig.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "core/serverclock.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QtTest>

#include <nlohmann/json.hpp>

namespace {
const char *kKey = "abcdefgh_ijklmnop";
const char *kSecret = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

QStringList g_receivedA;
QStringList g_receivedB;
void receiverA(QString text) { g_receivedA << text; }
void receiverB(QString text) { g_receivedB << text; }

// Keys of a JSON object text in the order they were written.
QStringList keyOrder(const QByteArray &json, const char *inner = nullptr)
{
    const auto j = nlohmann::ordered_json::parse(json.toStdString(), nullptr, false);
    QStringList keys;
    if (j.is_discarded())
        return keys;
    const auto &o = inner ? j[inner] : j;
    for (auto it = o.begin(); it != o.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}
} // namespace

class TestMachineTrans : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StandInHttpServer> http;

    std::unique_ptr<MachineTrans> makeClient()
    {
        testenv::setServiceValue("trans/url", http->url(QStringLiteral("/apitranslat")).toString());
        testenv::setServiceValue("trans/appkey", QString::fromLatin1(kKey));
        testenv::setServiceValue("trans/appsecret", QString::fromLatin1(kSecret));
        TestCa::shared().trustInServiceConfig();
        return std::make_unique<MachineTrans>();
    }

    // The first request is answered "one" 300 ms late, the next "two" at once.
    void enqueueSlowThenQuick()
    {
        StandInResponse slow = StandInResponse::json(R"({"code":8000,"body":{"translatedText":"one"}})");
        slow.delayMs = 300;
        http->enqueue(slow);
        http->enqueue(StandInResponse::json(R"({"code":8000,"body":{"translatedText":"two"}})"));
    }

private slots:
    void init()
    {
        testenv::freshAppDir();
        QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
        g_receivedA.clear();
        g_receivedB.clear();
        http = std::make_unique<StandInHttpServer>(StandInListener::Tls);
        QVERIFY(http->start());
    }

    void cleanup() { http.reset(); }

    void signMatchesVector()
    {
        // Independently computed vector.
        QCOMPARE(MachineTrans::makeSign(kKey, QStringLiteral("你好, \"world\"\n"), "1767254709", "0", "3", kSecret),
                 QByteArray("64cde899831a6fb6a0664d7ebd3913f6"));
    }

    void resultText_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("success") << QByteArray(R"({"code":8000,"body":{"translatedText":"Hello"}})") << "Hello";
        QTest::newRow("entities, &amp; first")
            << QByteArray(R"({"code":8000,"body":{"translatedText":"a &amp;lt; b &quot;c&quot; &gt; &amp;"}})")
            << "a < b \"c\" > &";
        QTest::newRow("9002") << QByteArray(R"({"code":9002,"body":{"translatedText":"x"}})") << "error code 9002";
        QTest::newRow("8001") << QByteArray(R"({"code":8001,"body":{"translatedText":"x"}})") << "";
        QTest::newRow("no code") << QByteArray(R"({"body":{"translatedText":"x"}})") << "";
        QTest::newRow("code as text") << QByteArray(R"({"code":"8000","body":{"translatedText":"x"}})") << "";
        QTest::newRow("8000 without body") << QByteArray(R"({"code":8000})") << "";
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << "";
    }

    void resultText()
    {
        QFETCH(QByteArray, reply);
        MachineTrans client;
        QTEST(client.analysisMTFromNet(reply), "text");
    }

    // The request as the service reads it: path, headers, body layout, and a
    // sign the service recomputes with its own copy of the secret.
    void requestArrivesSigned_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sourceTid");
        QTest::addColumn<QString>("targetTid");
        QTest::newRow("accent names") << "MANDARIN" << "cantonese" << "你好" << "0" << "1";
        QTest::newRow("codes unchanged") << "mandarin" << "3" << "hello" << "mandarin" << "3";
        QTest::newRow("quote, backslash, line break") << "0" << "3" << "say \"hi\" \\ now\nok" << "0" << "3";
    }

    void requestArrivesSigned()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, text);
        http->enqueue(StandInResponse::json(R"({"code":8000,"body":{"translatedText":"done"}})"));
        auto client = makeClient();
        client->setCallbackFunc(receiverA);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        client->buildMTHttp(source, target, text);
        QTRY_COMPARE(g_receivedA, QStringList{"done"});

        QCOMPARE(http->requests().size(), 1);
        const StandInRequest &r = http->requests().first();
        QVERIFY(r.secure);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path(), QByteArray("/apitranslat"));
        QCOMPARE(r.header("Method"), QByteArray("POST"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json;charset=UTF-8"));
        QCOMPARE(keyOrder(r.body), QStringList{"body"});
        QCOMPARE(keyOrder(r.body, "body"),
                 (QStringList{"salt", "sign", "appKey", "sourceTid", "targetTid", "content"}));
        const QJsonObject b = QJsonDocument::fromJson(r.body).object().value("body").toObject();
        QTEST(b.value("sourceTid").toString(), "sourceTid");
        QTEST(b.value("targetTid").toString(), "targetTid");
        QCOMPARE(b.value("content").toString(), text);
        QCOMPARE(b.value("appKey").toString(), QString(kKey));
        const QString salt = b.value("salt").toString();
        QVERIFY(qAbs(salt.toLongLong() - now) <= 5);
        const QByteArray own = QCryptographicHash::hash(QByteArray(kKey) + text.toUtf8() + salt.toUtf8()
                                                            + b.value("sourceTid").toString().toUtf8()
                                                            + b.value("targetTid").toString().toUtf8() + kSecret,
                                                        QCryptographicHash::Md5)
                                   .toHex();
        QCOMPARE(b.value("sign").toString().toLatin1(), own);
        QVERIFY(!r.body.contains(kSecret));
    }

    void replies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("delivered");
        QTest::newRow("9002") << "9002" << QStringList{"error code 9002"};
        QTest::newRow("8001") << "8001" << QStringList{""};
        QTest::newRow("not JSON") << "notjson" << QStringList{""};
        QTest::newRow("HTTP 500") << "500" << QStringList{};
        QTest::newRow("dropped connection") << "drop" << QStringList{};
        QTest::newRow("certificate of another authority") << "untrusted" << QStringList{};
        QTest::newRow("test CA not trusted") << "nocafile" << QStringList{};
    }

    // What reaches the road for each kind of answer; a failure at the
    // network level delivers nothing and logs no key, secret or address.
    void replies()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, delivered);
        if (kind == "9002")
            http->enqueue(StandInResponse::json(R"({"code":9002})"));
        else if (kind == "8001")
            http->enqueue(StandInResponse::json(R"({"code":8001,"body":{"translatedText":"x"}})"));
        else if (kind == "notjson")
            http->enqueue(StandInResponse::text("Service Unavailable"));
        else if (kind == "500")
            http->enqueue(StandInResponse::json(R"({"code":8000,"body":{"translatedText":"x"}})", 500));
        else if (kind == "drop") {   // the network stack tries a dropped request once more
            http->enqueue(StandInResponse::drop());
            http->enqueue(StandInResponse::drop());
        }
        std::unique_ptr<TestCa> other;
        if (kind == "untrusted") {
            other = std::make_unique<TestCa>(QStringLiteral("Unrelated CA"));
            QVERIFY(other->isValid());
            http = std::make_unique<StandInHttpServer>(StandInListener::Tls, other.get());
            QVERIFY(http->start());
        }
        LogCapture log;
        auto client = makeClient();
        if (kind == "nocafile")
            testenv::setServiceValue("tls/cafile", QString());
        client->setCallbackFunc(receiverA);
        client->buildMTHttp(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("text"));
        if (delivered.isEmpty()) {
            QTRY_VERIFY(log.contains(QStringLiteral("finishedSlot errors here")));
            QTest::qWait(100);
        }
        QTRY_COMPARE(g_receivedA, delivered);
        if (kind == "untrusted" || kind == "nocafile") {
            QTRY_COMPARE(http->tlsFailures(), 1);
            QVERIFY(http->requests().isEmpty());
        }
        for (const QString &secret : {QString(kKey), QString(kSecret), ":" + QString::number(http->port()),
                                      QStringLiteral("127.0.0.")})
            QVERIFY2(!log.contains(secret), qPrintable(log.lineWith(secret)));
    }

    // Two roads with requests in flight at once: each reply goes to the
    // receiver registered when its request was sent, also when the earlier
    // request is answered last.
    void receiverAtSending()
    {
        enqueueSlowThenQuick();
        auto client = makeClient();
        client->setCallbackFunc(receiverA);
        client->buildMTHttp(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("first"));
        QVERIFY(http->waitForRequests(1));
        client->setCallbackFunc(receiverB);
        client->buildMTHttp(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("second"));
        QTRY_COMPARE(g_receivedA, QStringList{"one"});
        QTRY_COMPARE(g_receivedB, QStringList{"two"});
        QTest::qWait(100);
        QCOMPARE(g_receivedA, QStringList{"one"});
        QCOMPARE(g_receivedB, QStringList{"two"});
    }

    // A receiver sent with its request carries what the request was about;
    // the registered callback gets only the replies of its own requests, and
    // clearing the callback silences both kinds.
    void receiverSentWithTheRequest()
    {
        enqueueSlowThenQuick();
        auto client = makeClient();
        client->setCallbackFunc(receiverA);
        QStringList carried;
        const QString text = QStringLiteral("first");
        client->buildMTHttp(QStringLiteral("0"), QStringLiteral("3"), text,
                            [&carried, text](QString result) { carried << text + "=" + result; });
        QVERIFY(http->waitForRequests(1));
        client->buildMTHttp(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("second"));
        QTRY_COMPARE(carried, QStringList{"first=one"});
        QTRY_COMPARE(g_receivedA, QStringList{"two"});

        StandInResponse late = StandInResponse::json(R"({"code":8000,"body":{"translatedText":"three"}})");
        late.delayMs = 300;
        http->enqueue(late);
        client->buildMTHttp(QStringLiteral("0"), QStringLiteral("3"), text,
                            [&carried](QString result) { carried << result; });
        QVERIFY(http->waitForRequests(3));
        client->setCallbackFunc(nullptr);
        QTest::qWait(700);
        QCOMPARE(carried, QStringList{"first=one"});
        QCOMPARE(g_receivedA, QStringList{"two"});
    }

    void unusableAddressSendsNothing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("unset") << "";
        QTest::newRow("plain http") << "http";
    }

    void unusableAddressSendsNothing()
    {
        QFETCH(QString, url);
        auto client = makeClient();
        testenv::setServiceValue("trans/url", url.isEmpty() ? url : http->url("/apitranslat").toString().replace("https:", "http:"));
        client = std::make_unique<MachineTrans>();
        client->setCallbackFunc(receiverA);
        client->buildMTHttp(QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("text"));
        QTest::qWait(200);
        QVERIFY(http->requests().isEmpty());
        QVERIFY(g_receivedA.isEmpty());
    }

    // The OTS signer prepares body, digest, date and authorization.
    void otsSigner()
    {
        testenv::setServiceValue("ots/host", QStringLiteral("ots.example.test"));
        testenv::setServiceValue("ots/appid", QStringLiteral("0a1b2c3d"));
        testenv::setServiceValue("ots/apikey", QStringLiteral("0123456789abcdef0123456789abcdef"));
        testenv::setServiceValue("ots/apisecret", QStringLiteral("fedcba9876543210fedcba9876543210"));
        MachineTrans client;
        const int saved = systemms;
        systemms = 1767254709;
        client.GetMTHeadParam(QStringLiteral("cn"), QStringLiteral("en"), QStringLiteral("你好"));
        systemms = saved;

        QCOMPARE(client.otsDate, QByteArray("Thu, 01 Jan 2026 08:05:09 GMT"));
        QCOMPARE(client.requestBody,
                 QByteArray(R"({"common":{"app_id":"0a1b2c3d"},"business":{"from":"cn","to":"en"},"data":{"text":")")
                     + QStringLiteral("你好").toUtf8().toBase64() + "\"}}");
        QCOMPARE(client.otsDigest,
                 "SHA-256=" + QCryptographicHash::hash(client.requestBody, QCryptographicHash::Sha256).toBase64());
        const QByteArray origin = "host: ots.example.test\ndate: Thu, 01 Jan 2026 08:05:09 GMT\nPOST /v2/ots HTTP/1.1\n"
                                  "digest: " + client.otsDigest;
        const QByteArray signature = QMessageAuthenticationCode::hash(origin, "fedcba9876543210fedcba9876543210",
                                                                      QCryptographicHash::Sha256)
                                         .toBase64();
        QCOMPARE(client.otsAuthorization,
                 "api_key=\"0123456789abcdef0123456789abcdef\", algorithm=\"hmac-sha256\", "
                 "headers=\"host date request-line digest\", signature=\"" + signature + "\"");
    }
};

AMBERTIDE_TEST_MAIN(TestMachineTrans)
#include "tst_machinetrans.moc"
