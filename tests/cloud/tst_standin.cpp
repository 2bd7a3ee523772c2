// The stand-in peers themselves: what the cloud clients' tests rely on.
#include "core/serviceconfig.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/standiniat.h"
#include "tests/support/standinwebsocketserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>
#include <QtTest>

class TestStandIn : public QObject
{
    Q_OBJECT
private:
    static QNetworkReply *waitFor(QNetworkReply *reply)
    {
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(5000);
        return reply;
    }

private slots:
    void init()
    {
        testenv::freshAppDir();
        QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
    }

    void httpRecordsAndAnswersFromTheScript_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("http") << false;
        QTest::newRow("https") << true;
    }

    void httpRecordsAndAnswersFromTheScript()
    {
        QFETCH(bool, tls);
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer http(tls ? StandInListener::Tls : StandInListener::Plain);
        QVERIFY(http.start());
        http.enqueue(StandInResponse::json("{\"first\":1}"));
        http.setHandler([](const StandInRequest &r) { return StandInResponse::text("handled " + r.path()); });

        QNetworkAccessManager nam;
        QNetworkRequest req(http.url("/api/trans?x=1&y=a%20b"));
        req.setSslConfiguration(serviceconfig::sslConfiguration());
        req.setRawHeader("X-Zeta", "z");
        req.setRawHeader("X-Alpha", "a");
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        std::unique_ptr<QNetworkReply> first(waitFor(nam.post(req, "q=%E4%BD%A0&salt=1")));
        QCOMPARE(first->error(), QNetworkReply::NoError);
        QCOMPARE(first->readAll(), QByteArray("{\"first\":1}"));
        QVERIFY(first->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("application/json"));
        std::unique_ptr<QNetworkReply> second(waitFor(nam.get(req)));
        QCOMPARE(second->readAll(), QByteArray("handled /api/trans"));

        QCOMPARE(http.requests().size(), 2);
        const StandInRequest &r = http.requests()[0];
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path(), QByteArray("/api/trans"));
        QCOMPARE(r.query().queryItemValue("y", QUrl::FullyDecoded), QString("a b"));
        QCOMPARE(r.body, QByteArray("q=%E4%BD%A0&salt=1"));
        QCOMPARE(r.secure, tls);
        QCOMPARE(r.header("x-alpha"), QByteArray("a"));
        const QList<QByteArray> names = r.headerNames();
        QVERIFY(names.indexOf("x-zeta") < names.indexOf("x-alpha"));
        QCOMPARE(http.requests()[1].method, QByteArray("GET"));
    }

    void httpDefaultsDelaysAndDrops()
    {
        StandInHttpServer http;
        QVERIFY(http.start());
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> none(waitFor(nam.get(QNetworkRequest(http.url("/nothing")))));
        QCOMPARE(none->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

        StandInResponse late = StandInResponse::text("late");
        late.delayMs = 50;
        http.enqueue(late);
        std::unique_ptr<QNetworkReply> delayed(waitFor(nam.get(QNetworkRequest(http.url("/late")))));
        QCOMPARE(delayed->readAll(), QByteArray("late"));

        http.enqueue(StandInResponse::drop());
        std::unique_ptr<QNetworkReply> dropped(waitFor(nam.get(QNetworkRequest(http.url("/drop")))));
        QVERIFY(dropped->isFinished());
        QVERIFY(dropped->error() != QNetworkReply::NoError);
    }

    void httpsRefusedWithoutTheCa()
    {
        TestCa other(QStringLiteral("Unrelated CA"));
        QVERIFY(other.isValid());
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer http(StandInListener::Tls, &other);
        QVERIFY(http.start());
        QNetworkAccessManager nam;
        QNetworkRequest req(http.url("/x"));
        req.setSslConfiguration(serviceconfig::sslConfiguration());
        std::unique_ptr<QNetworkReply> reply(waitFor(nam.get(req)));
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        QVERIFY(QTest::qWaitFor([&] { return http.tlsFailures() == 1; }, 5000));
        QVERIFY(http.requests().isEmpty());
    }

    void webSocketRecordsAndAnswers_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("ws") << false;
        QTest::newRow("wss") << true;
    }

    void webSocketRecordsAndAnswers()
    {
        QFETCH(bool, tls);
        TestCa::shared().trustInServiceConfig();
        StandInWebSocketServer server(tls ? StandInListener::Tls : StandInListener::Plain);
        QVERIFY(server.start());
        connect(&server, &StandInWebSocketServer::newConnection, this, [](StandInWsConnection *c) {
            connect(c, &StandInWsConnection::messageReceived, c,
                    [](StandInWsConnection *c, const StandInWsMessage &m) {
                        if (m.text)
                            c->sendText("echo " + m.data);
                    });
        });

        QWebSocket client;
        client.setSslConfiguration(serviceconfig::sslConfiguration());
        QSignalSpy connected(&client, &QWebSocket::connected);
        QSignalSpy texts(&client, &QWebSocket::textMessageReceived);
        client.open(server.url("/v1/asr?lang=zh&sign=a%20b"));
        QVERIFY(connected.wait(5000));
        client.sendTextMessage(QStringLiteral("你好 hello"));
        client.sendBinaryMessage(QByteArray(3200, '\x01'));
        QVERIFY(QTest::qWaitFor([&] { return texts.size() == 1; }, 5000));
        QCOMPARE(texts[0][0].toString(), QStringLiteral("echo 你好 hello"));

        QCOMPARE(server.connections().size(), 1);
        StandInWsConnection *c = server.connection(0);
        QVERIFY(c->waitForMessages(2));
        QCOMPARE(c->request().path(), QByteArray("/v1/asr"));
        QCOMPARE(c->request().query().queryItemValue("sign", QUrl::FullyDecoded), QString("a b"));
        QCOMPARE(c->request().header("Host"), server.hostPort().toUtf8());
        QCOMPARE(c->request().secure, tls);
        QCOMPARE(c->texts(), QList<QByteArray>{QStringLiteral("你好 hello").toUtf8()});
        QVERIFY(!c->messages()[1].text);
        QCOMPARE(c->messages()[1].data.size(), 3200);

        QSignalSpy gone(&client, &QWebSocket::disconnected);
        c->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("bye"));
        QVERIFY(gone.wait(5000));
        QCOMPARE(client.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QVERIFY(c->waitForClosed());
    }

    void webSocketRefusedHandshakeNeverConnects()
    {
        StandInWebSocketServer server;
        QVERIFY(server.start());
        server.setHandshakeCheck([](const StandInRequest &r) {
            return r.query().hasQueryItem("ok") ? StandInWebSocketServer::accept()
                                                : StandInResponse::json("{\"message\":\"Unauthorized\"}", 401);
        });
        QWebSocket client;
        QSignalSpy connected(&client, &QWebSocket::connected);
        QSignalSpy failed(&client, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error));
        client.open(server.url("/v2/iat?bad=1"));
        QVERIFY(failed.wait(5000));
        QCOMPARE(connected.size(), 0);
        QCOMPARE(server.refused().size(), 1);
        QVERIFY(server.connections().isEmpty());

        client.open(server.url("/v2/iat?ok=1"));
        QVERIFY(connected.wait(5000));
        QVERIFY(server.waitForConnections(1));
        QSignalSpy gone(&client, &QWebSocket::disconnected);
        server.connection(0)->abort();
        QVERIFY(gone.wait(5000));
    }

    void webSocketTlsRefusedWithTheWrongCa()
    {
        TestCa other(QStringLiteral("Unrelated CA"));
        TestCa::shared().trustInServiceConfig();
        StandInWebSocketServer server(StandInListener::Tls, &other);
        QVERIFY(server.start());
        QWebSocket client;
        client.setSslConfiguration(serviceconfig::sslConfiguration());
        QSignalSpy connected(&client, &QWebSocket::connected);
        QSignalSpy sslErrors(&client, &QWebSocket::sslErrors);
        client.open(server.url("/v2/iat"));
        QVERIFY(sslErrors.wait(5000));
        QVERIFY(QTest::qWaitFor([&] { return server.tlsFailures() == 1; }, 5000));
        QCOMPARE(connected.size(), 0);
        QVERIFY(server.connections().isEmpty());
    }

    // The IAT stand-in checks the signed URL as the service does and every
    // frame's shape; a test that trusts violations() relies on both.
    void iatStandInChecksTheUrlAndTheFrames()
    {
        StandInIat iat(StandInListener::Plain);
        QVERIFY(iat.start());
        iat.scriptReply(0, StandInIat::result("hi"));
        auto open = [&](const QByteArray &secret, QWebSocket &client) {
            const QByteArray host = iat.server().hostPort().toLatin1();
            const QByteArray date = "Thu, 01 Jan 2026 08:05:09 GMT";
            const QByteArray origin = "host: " + host + "\ndate: " + date + "\nGET /v2/iat HTTP/1.1";
            const QByteArray sig = QMessageAuthenticationCode::hash(origin, secret, QCryptographicHash::Sha256).toBase64();
            const QByteArray auth = ("api_key=\"" + iat.apiKey().toLatin1()
                                     + "\", algorithm=\"hmac-sha256\", headers=\"host date request-line\", signature=\""
                                     + sig + '"').toBase64();
            client.open(QUrl("ws://" + host + "/v2/iat?authorization=" + auth + "&date=" + date + "&host=" + host,
                             QUrl::TolerantMode));
        };
        QWebSocket refused;
        QSignalSpy failed(&refused, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error));
        open("wrong", refused);
        QVERIFY(failed.wait(5000));
        QCOMPARE(iat.refusals(), QStringList{"HMAC signature does not match"});

        QWebSocket client;
        QSignalSpy connected(&client, &QWebSocket::connected);
        QSignalSpy replies(&client, &QWebSocket::textMessageReceived);
        open(iat.apiSecret().toLatin1(), client);
        QVERIFY(connected.wait(5000));
        const QString business = R"("business":{"domain":"iat","language":"en_us","accent":"mandarin","vinfo":1,"vad_eos":10000,"ptt":0})";
        client.sendTextMessage(R"({"common":{"app_id":")" + iat.appId() + R"("},)" + business
                               + R"(,"data":{"status":0,"format":"audio/L16;rate=16000","audio":"AAE=","encoding":"raw"}})");
        QVERIFY(replies.wait(5000));
        QCOMPARE(iat.violations(), QStringList());
        QCOMPARE(iat.frames()[0].audio, QByteArray("\x00\x01", 2));

        client.sendTextMessage(R"({"data":{"format":"audio/L16;rate=16000","status":1,"audio":"","encoding":"raw"}})");
        client.sendTextMessage(R"({"data":{"status":0,"format":"audio/L16;rate=16000","audio":"","encoding":"raw"}})");
        client.sendTextMessage(R"({"data":{"status":2,"format":"audio/L16;rate=16000","audio":"%%","encoding":"raw"}})");
        client.sendTextMessage(R"({"data":{"status":2,"format":"audio/L16;rate=16000","audio":"","encoding":"raw"}})");
        QVERIFY(iat.waitForFrames(5));
        QCOMPARE(iat.violations().size(), 4);
        QVERIFY(iat.violations()[0].contains("data keys format,status"));
        QVERIFY(iat.violations()[1].contains("status 0 after 1"));
        QVERIFY(iat.violations()[2].contains("not base64"));
        QVERIFY(iat.violations()[3].contains("status 2 after 2"));
    }
};

AMBERTIDE_TEST_MAIN(TestStandIn)
#include "tst_standin.moc"
