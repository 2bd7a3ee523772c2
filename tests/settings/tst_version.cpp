// The update checker against an HTTPS stand-in: the request, what each reply
// does to ver, url and the server clock, and when the callback comes.
#include "settings/version.h"
#include "tests/support/logcapture.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// A JSON text written as it stands (kept out of raw strings for moc).
#define J(...) QByteArray(#__VA_ARGS__)

namespace {
int callbacks = 0;
QStringList callbackTexts;
void onChecked(QString text)
{
    ++callbacks;
    callbackTexts << text;
}

constexpr qint64 kEarlierClock = 1600000000;
const char kEarlierVer[] = "0.0.1";
const char kEarlierUrl[] = "https://example.invalid/old";
} // namespace

class TestVersion : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<StandInHttpServer> http;

    // A checker whose members and clock hold values no reply gives, so that
    // "unchanged" shows.
    version *makeChecker()
    {
        auto *v = new version();
        v->ver = QString::fromLatin1(kEarlierVer);
        v->url = QString::fromLatin1(kEarlierUrl);
        v->setCallbackFunc(onChecked);
        systemms = kEarlierClock;
        return v;
    }

    // Runs one check and waits until its reply has been handled.
    static bool check(version *v)
    {
        QSignalSpy done(v->manager(), &QNetworkAccessManager::finished);
        v->startversion();
        if (!done.wait(10000))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

private slots:
    void initTestCase() { qRegisterMetaType<QNetworkReply *>(); }

    void init()
    {
        http = StandInHttpServer::startUpdateService();
        QVERIFY(http);
        callbacks = 0;
        callbackTexts.clear();
    }
    void cleanup()
    {
        http.reset();
        systemms = 0;
    }

    void request()
    {
        http->enqueue(StandInResponse::json(J({"message":"ok","data":{"ver":"1.2.3","url":"https://dl/x","time":1700000000}})));
        version *v = makeChecker();
        QVERIFY(check(v));
        QCOMPARE(http->requests().size(), 1);
        const StandInRequest &r = http->requests().first();
        QVERIFY(r.secure);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path(), QByteArray("/api/admin/product/Product/get_product_update"));
        QCOMPARE(r.query().toString(), QStringLiteral("fr_id=6"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QVERIFY(r.body.isEmpty());
        // The host's address was found before the check went out.
        QVERIFY2(v->hostip == QLatin1String("127.0.0.1") || v->hostip == QLatin1String("::1"), qPrintable(v->hostip));
        delete v;
    }

    void configuredPathIsKept()
    {
        testenv::setServiceValue("update/url", http->url(QStringLiteral("/check?product=7")).toString());
        http->enqueue(StandInResponse::json(J({"message":"ok"})));
        version *v = makeChecker();
        QVERIFY(check(v));
        QCOMPARE(http->requests().first().target, QByteArray("/check?product=7"));
        delete v;
    }

    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("callbacksWanted");
        QTest::addColumn<QString>("ver");      // null: unchanged
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("clock");     // -1: unchanged

        const QString same;
        QTest::newRow("full reply") << 200 << J({"message":"ok","data":{"ver":"1.0.10","url":"https://dl.example/Update.exe","time":1700000000}})
                                    << 1 << "1.0.10" << "https://dl.example/Update.exe" << qint64(1700000000);
        QTest::newRow("time as a string leaves the clock") << 200 << J({"message":1,"data":{"ver":"2","url":"u","time":"1700000000"}})
                                                         << 1 << "2" << "u" << qint64(-1);
        QTest::newRow("time 1.5 leaves the clock") << 200 << J({"message":1,"data":{"ver":"2","url":"u","time":1.5}})
                                                 << 1 << "2" << "u" << qint64(-1);
        QTest::newRow("negative time leaves the clock") << 200 << J({"message":1,"data":{"ver":"2","url":"u","time":-5}})
                                                      << 1 << "2" << "u" << qint64(-1);
        QTest::newRow("time past 32 bits leaves the clock") << 200 << J({"message":1,"data":{"ver":"2","url":"u","time":99999999999}})
                                                          << 1 << "2" << "u" << qint64(-1);
        QTest::newRow("no time leaves the clock") << 200 << J({"message":1,"data":{"ver":"2","url":"u"}})
                                                << 1 << "2" << "u" << qint64(-1);
        QTest::newRow("ver null empties ver") << 200 << J({"message":"ok","data":{"ver":null,"url":"u","time":1700000000}})
                                            << 1 << "" << "u" << qint64(1700000000);
        QTest::newRow("wrong types give empty texts") << 200 << J({"message":"ok","data":{"ver":7,"url":[1]}})
                                                    << 1 << "" << "" << qint64(-1);
        QTest::newRow("message null counts") << 200 << J({"message":null,"data":{"ver":"3","url":"u","time":1700000000}})
                                           << 1 << "3" << "u" << qint64(1700000000);
        QTest::newRow("message false counts") << 200 << J({"message":false,"data":{"ver":"3","url":"u","time":1700000000}})
                                            << 1 << "3" << "u" << qint64(1700000000);
        QTest::newRow("no message") << 200 << J({"data":{"ver":"3","url":"u","time":1700000000}})
                                  << 1 << same << same << qint64(-1);
        QTest::newRow("data without ver") << 200 << J({"message":"ok","data":{"url":"u","time":1700000000}})
                                        << 1 << same << same << qint64(-1);
        QTest::newRow("data not an object") << 200 << J({"message":"ok","data":"ver"})
                                          << 1 << same << same << qint64(-1);
        QTest::newRow("top-level array") << 200 << J([{"message":"ok","data":{"ver":"3"}}])
                                       << 1 << same << same << qint64(-1);
        QTest::newRow("HTTP 404") << 404 << J({"message":"ok","data":{"ver":"3","url":"u","time":1700000000}})
                                << 1 << same << same << qint64(-1);
        QTest::newRow("empty body: no callback") << 200 << QByteArray() << 0 << same << same << qint64(-1);
        QTest::newRow("not JSON: no callback") << 200 << QByteArray("<html>hello</html>") << 0 << same << same << qint64(-1);
    }

    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        http->enqueue(StandInResponse::json(body, status));
        version *v = makeChecker();
        QVERIFY(check(v));
        QTEST(callbacks, "callbacksWanted");
        for (const QString &t : callbackTexts)
            QVERIFY(t.isEmpty());
        QFETCH(QString, ver);
        QFETCH(QString, url);
        QFETCH(qint64, clock);
        QCOMPARE(v->ver, ver.isNull() ? QString::fromLatin1(kEarlierVer) : ver);
        QCOMPARE(v->url, url.isNull() ? QString::fromLatin1(kEarlierUrl) : url);
        const qint64 want = clock < 0 ? kEarlierClock : clock;
        // The clock runs on by itself: allow the seconds the test took.
        QVERIFY2(systemms.now() >= want && systemms.now() <= want + 5, qPrintable(QString::number(systemms.now())));
        delete v;
    }

    // A redirect is not followed (one request) and its body is no reply.
    void redirectIsNotFollowed()
    {
        StandInResponse r = StandInResponse::text("moved", 302);
        r.headers.append(qMakePair(QByteArray("Location"), QByteArray("https://other.example/api")));
        http->enqueue(r);
        version *v = makeChecker();
        QVERIFY(check(v));
        QCOMPARE(http->requests().size(), 1);
        QCOMPARE(callbacks, 0);
        QCOMPARE(v->ver, QString::fromLatin1(kEarlierVer));
        delete v;
    }

    void hugeReplyIsCutOff()
    {
        QByteArray body = "{\"message\":\"ok\",\"data\":{\"ver\":\"9\",\"url\":\"u\",\"pad\":\"";
        body += QByteArray(int(version::kMaxReplyBytes) + 1000, 'x');
        body += "\"}}";
        http->enqueue(StandInResponse::json(body));
        version *v = makeChecker();
        QVERIFY(check(v));
        QCOMPARE(callbacks, 1);
        QCOMPARE(v->ver, QString::fromLatin1(kEarlierVer));
        delete v;
    }

    // A service that never answers is given up after the common bound.
    void hangingServiceIsGivenUp()
    {
        testenv::setServiceValue("net/timeoutms", QStringLiteral("300"));
        http->enqueue(StandInResponse::misbehave(StandInResponse::Hang));
        version *v = makeChecker();
        QVERIFY(check(v));
        QCOMPARE(callbacks, 1);
        QCOMPARE(v->ver, QString::fromLatin1(kEarlierVer));
        delete v;
    }

    // A server whose certificate the configured CA did not sign is refused.
    void untrustedServerIsRefused()
    {
        TestCa other(QStringLiteral("Other CA"));
        QVERIFY(other.isValid());
        StandInHttpServer impostor(StandInListener::Tls, &other);
        QVERIFY(impostor.start());
        testenv::setServiceValue("update/url", impostor.url(QStringLiteral("/")).toString());
        impostor.enqueue(StandInResponse::json(J({"message":"ok","data":{"ver":"9","url":"u"}})));
        version *v = makeChecker();
        QVERIFY(check(v));
        QCOMPARE(callbacks, 1);
        QCOMPARE(v->ver, QString::fromLatin1(kEarlierVer));
        QVERIFY(impostor.requests().isEmpty());
        delete v;
    }

    // No address for the host: the check is still sent, hostip stays empty.
    void unresolvableHost()
    {
        testenv::setServiceValue("update/host", QStringLiteral("no..such..host"));
        http->enqueue(StandInResponse::json(J({"message":"ok","data":{"ver":"4","url":"u"}})));
        version *v = makeChecker();
        QVERIFY(check(v));
        QVERIFY(v->hostip.isEmpty());
        QCOMPARE(v->ver, QStringLiteral("4"));
        QCOMPARE(callbacks, 1);
        delete v;
    }

    // No service configured: nothing is sent and the hub still hears back.
    void noServiceConfigured()
    {
        testenv::setServiceValue("update/url", QString());
        testenv::setServiceValue("update/host", QString());
        version *v = makeChecker();
        v->startversion();
        QCOMPARE(callbacks, 1);
        QVERIFY(http->requests().isEmpty());
        delete v;
    }

    // An http address: the reply would set the server clock and name the
    // installer, so nothing is sent; one log line says why and the hub
    // still hears back with nothing changed.
    void plainHttpServiceIsNotAsked()
    {
        StandInHttpServer plain(StandInListener::Plain);
        QVERIFY(plain.start());
        plain.setHandler([](const StandInRequest &) {
            return StandInResponse::json(J({"message":"ok","data":{"ver":"9.9.9","url":"https://dl/x","time":1700000000}}));
        });
        testenv::setServiceValue("update/url", plain.url(QStringLiteral("/")).toString());
        testenv::setServiceValue("update/host", QString());
        LogCapture log;
        version *v = makeChecker();
        v->startversion();
        QCOMPARE(callbacks, 1);
        QTest::qWait(200);
        QVERIFY(plain.requests().isEmpty());
        QCOMPARE(log.count(QStringLiteral("update check:")), 1);
        QVERIFY(log.contains(QStringLiteral("not an https address")));
        QCOMPARE(v->ver, QString::fromLatin1(kEarlierVer));
        QCOMPARE(systemms.now(), kEarlierClock);
        delete v;
    }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("1.0.10 is newer than 1.0.9") << "1.0.10" << "1.0.9" << 1;
        QTest::newRow("1.0.9 is older than 1.0.10") << "1.0.9" << "1.0.10" << -1;
        QTest::newRow("1.0.90 is newer than 1.0.89") << "1.0.90" << "1.0.89" << 1;
        QTest::newRow("2.0 is newer than 1.99.99") << "2.0" << "1.99.99" << 1;
        QTest::newRow("equal") << "1.0.0" << "1.0.0" << 0;
        QTest::newRow("leading zeros") << "1.0.02" << "1.0.2" << 0;
        QTest::newRow("blanks around") << " 1.2 " << "1.2" << 0;
        QTest::newRow("longer with zero is equal") << "1.0.0" << "1.0" << 0;
        QTest::newRow("longer is newer") << "1.0.0.1" << "1.0.0" << 1;
        QTest::newRow("shorter is older") << "1.0" << "1.0.1" << -1;
        QTest::newRow("very long fields") << "1.123456789012345678901" << "1.123456789012345678900" << 1;
        QTest::newRow("letters are not compared") << "1.0.a" << "1.0.0" << -2;
        QTest::newRow("suffix is not compared") << "1.0.1-beta" << "1.0.0" << -2;
        QTest::newRow("stored text not numeric") << "1.0.1" << "abc" << -2;
        QTest::newRow("empty") << "" << "1.0.0" << -2;
        QTest::newRow("empty field") << "1..2" << "1.0.2" << -2;
    }

    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QTEST(version::compareVersions(a, b), "result");
    }
};

AMBERTIDE_TEST_MAIN(TestVersion)
#include "tst_version.moc"
