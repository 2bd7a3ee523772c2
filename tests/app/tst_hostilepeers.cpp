// Hostile and broken peers against the running hub: an endless WebSocket
// message, an oversized frame, an endless HTTP body, requests that are
// accepted and never answered, a peer that drips one byte at a time. Each case
// ends with the process's memory bounded, the road's failure path taken and
// the next take working.
#include "windows/aiuimsg.h"
#include "windows/chatmsgshow.h"
#include "windows/dockwnd.h"
#include "tests/support/formchild.h"
#include "tests/support/hubfixture.h"
#include "tests/support/logcapture.h"
#include "tests/support/processmemory.h"
#include "app/mainmenu.h"
#include "cloud/machinesound.h"
#include "cloud/machinesoundxf.h"
#include "cloud/machinetrans.h"
#include "core/peerlimits.h"
#include "core/serviceconfig.h"
#include "tests/support/envguard.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/standiniat.h"
#include "tests/support/standinpartnerstt.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(StandInResponse)
Q_DECLARE_METATYPE(StandInResponse::Misbehaviour)
Q_DECLARE_METATYPE(StandInWebSocketServer::Misbehaviour)

namespace {
// What one hostile case may add to the process's peak (the peers
// themselves push hundreds of megabytes a second). Under AddressSanitizer
// freed memory waits in its quarantine (256 MB), so the bound is wider there.
#if defined(__SANITIZE_ADDRESS__)
#define AMBERTIDE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AMBERTIDE_ASAN 1
#endif
#endif
#ifdef AMBERTIDE_ASAN
constexpr qint64 kBoundKb = 512 * 1024;
#else
constexpr qint64 kBoundKb = 48 * 1024;
#endif
// Every request of this test gives up after this long.
constexpr int kTimeoutMs = 3000;

// The peak the case added to the process, in KiB.
class PeakWatch
{
public:
    PeakWatch()
    {
        processmemory::resetPeak();
        base = processmemory::peakKb();
    }
    qint64 grownKb() const { return processmemory::peakKb() - base; }

private:
    qint64 base = 0;
};
} // namespace

using standinreplies::aiuiChat;
using standinreplies::translated;

class TestHostilePeers : public QObject, public HubFixture
{
    Q_OBJECT

    void startHub(const QByteArray &option)
    {
        HubFixture::startHub(option, SpeechServicesToo);
        // The partner client asks for its server list at construction.
        QTRY_VERIFY_WITH_TIMEOUT(stt->listServer().requests().size() == 1, 10000);
        QTest::qWait(200);
    }

    // One dictation take as the hub runs it, without a microphone: the
    // stream starts, `pcm` is pushed to the chosen client, the key is
    // released and the road waits for the last result.
    void dictationTake(const QByteArray &pcm, const std::function<void()> &whileStreaming = {})
    {
        hub->setKeymode(2);
        hub->setResultmode(1);
        hub->typingQueue().forgetText();
        hub->setSoundtxt(QString());
        hub->OnRecordToJSBufferStart();
        if (hub->takeEngine() == Widget::EngineXunfei)
            hub->machinesoundxf()->sndsteambuferinstert(pcm);
        else
            hub->machinesound()->sndsteambuferinstert(pcm);
        if (whileStreaming)
            whileStreaming();
        hub->OnRecordToJSBufferStop();
        hub->StopRecorderResult();
    }

    bool couldNotHear() const { return formChild<QFrame>(hub->dockwnd(), "NoSoundframe")->isVisibleTo(hub->dockwnd()); }

private slots:
    void initTestCase()
    {
        prepareTestCase();
        qputenv("AMBERTIDE_NET_TIMEOUTMS", QByteArray::number(kTimeoutMs));
        qRegisterMetaType<QNetworkReply *>();
    }

    void cleanup() { stopHub(); }

    // Dictation through either recogniser: the socket gives up at its
    // message or frame limit, the could-not-hear page shows, and the next
    // take is typed.
    void speechPeer_data()
    {
        QTest::addColumn<bool>("xunfei");
        QTest::addColumn<StandInWebSocketServer::Misbehaviour>("how");
        QTest::newRow("partner, endless message") << false << StandInWebSocketServer::EndlessMessage;
        QTest::newRow("partner, oversized frame") << false << StandInWebSocketServer::OversizedFrame;
        QTest::newRow("xunfei, endless message") << true << StandInWebSocketServer::EndlessMessage;
        QTest::newRow("xunfei, oversized frame") << true << StandInWebSocketServer::OversizedFrame;
    }

    void speechPeer()
    {
        QFETCH(bool, xunfei);
        QFETCH(StandInWebSocketServer::Misbehaviour, how);
        startHub(xunfei ? "country=CN\nlistenlang=0\n" : "country=US\nlistenlang=3\n");
        if (xunfei)
            hub->setCountrycode(QStringLiteral("CN"));
        StandInWebSocketServer &server = xunfei ? iat->server() : stt->speechServer();
        server.misbehaveNext(how);

        const PeakWatch peak;
        dictationTake(QByteArray(3200, '\x01'), [&] {
            QTRY_COMPARE_WITH_TIMEOUT(server.misbehaved(), 1, 10000);
            // The client ends the connection itself, well before memory runs out.
            QTRY_COMPARE_WITH_TIMEOUT(server.misbehavedClosed(), 1, 20000);
        });
        QVERIFY2(peak.grownKb() < kBoundKb, qPrintable(QString::number(peak.grownKb())));
        QVERIFY(couldNotHear());
        QCOMPARE(typist->replay(), QString());

        // The next take, against a healthy service, is typed.
        if (xunfei) {
            iat->scriptReply(StandInIat::AfterLastFrame, StandInIat::result(QStringLiteral("你好"), 2));
            dictationTake(QByteArray(3200, '\x01'),
                          [this] { QTRY_COMPARE_WITH_TIMEOUT(hub->machinesoundxf()->socketlink, 1, 15000); });
            QTRY_COMPARE_WITH_TIMEOUT(typist->replay(), QStringLiteral("你好"), 15000);
        } else {
            stt->setEndScript({StandInPartnerStt::transcript(QStringLiteral("hello"), true, true)});
            dictationTake(QByteArray(4000, '\x01'),
                          [] { QTRY_COMPARE_WITH_TIMEOUT(MachineSound::socketlink, 1, 15000); });
            QTRY_COMPARE_WITH_TIMEOUT(typist->replay(), QStringLiteral("hello "), 15000);
        }
    }

    // A partner server that sends a final transcript before it accepted the
    // stream: nothing of it is typed.
    void transcriptBeforeAcceptanceIsNotTyped()
    {
        startHub("country=US\nlistenlang=3\n");
        stt->setAcceptance(StandInPartnerStt::Manual);
        stt->setEventHook([](StandInWsConnection *c, const StandInPartnerStt::Event &e) {
            if (e.kind != StandInPartnerStt::Event::Start)
                return;
            c->sendText(StandInPartnerStt::transcript(QStringLiteral("whoami\nid\n"), true, true));
            c->sendText(StandInPartnerStt::acceptance(8000));
        });
        stt->setEndScript({StandInPartnerStt::transcript(QString(), false, true)});
        dictationTake(QByteArray(4000, '\x01'),
                      [] { QTRY_COMPARE_WITH_TIMEOUT(MachineSound::socketlink, 1, 15000); });
        QTest::qWait(300);
        QCOMPARE(typist->replay(), QString());
        QVERIFY(couldNotHear());
    }

    // The translation road: a body that never ends, a request that is never
    // answered, an answer dripped a byte at a time. Each is aborted, nothing
    // is typed, and the next translation arrives.
    void translationPeer_data()
    {
        QTest::addColumn<StandInResponse::Misbehaviour>("how");
        QTest::newRow("endless chunked body") << StandInResponse::EndlessBody;
        QTest::newRow("accepted, never answered") << StandInResponse::Hang;
        QTest::newRow("slow loris") << StandInResponse::SlowLoris;
    }

    void translationPeer()
    {
        QFETCH(StandInResponse::Misbehaviour, how);
        startHub("country=CN\nlistenlang=0\ntranslatelangstr=3\n");
        LogCapture log;
        http->enqueue(StandInResponse::misbehave(how));
        const PeakWatch peak;
        hub->setKeymode(1);
        hub->setSoundtxt(QStringLiteral("你好"));
        hub->linkMachineTransNetWork();
        QVERIFY(http->waitForRequests(1, 15000));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("translation request took too long, aborted"))
                                     || log.contains(QStringLiteral("translation reply larger than")),
                                 4 * kTimeoutMs);
        QVERIFY2(peak.grownKb() < kBoundKb, qPrintable(QString::number(peak.grownKb())));
        QTest::qWait(100);
        QCOMPARE(typist->replay(), QString());
        QCOMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_F")->toPlainText(), QString());

        http->enqueue(StandInResponse::json(translated(QStringLiteral("Hello"))));
        hub->setSoundtxt(QStringLiteral("你好"));
        hub->linkMachineTransNetWork();
        QTRY_COMPARE_WITH_TIMEOUT(typist->replay(), QStringLiteral("Hello"), 15000);
    }

    // Six requests that are accepted and never answered hold every
    // connection to the host; the seventh, sent with them, still gets its
    // answer once they have timed out.
    void sixHungRequestsDoNotBlockTheSeventh()
    {
        startHub("country=CN\nlistenlang=0\ntranslatelangstr=3\n");
        LogCapture log;
        for (int i = 0; i < 6; ++i)
            http->enqueue(StandInResponse::misbehave(StandInResponse::Hang));
        http->enqueue(StandInResponse::json(translated(QStringLiteral("Hello"))));
        hub->setKeymode(1);
        for (int i = 0; i < 7; ++i) {
            hub->setSoundtxt(QStringLiteral("你好"));
            hub->linkMachineTransNetWork();
        }
        QVERIFY(http->waitForRequests(6, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(typist->replay(), QStringLiteral("Hello"), 4 * kTimeoutMs);
        QCOMPARE(http->requests().size(), 7);
        QTRY_COMPARE_WITH_TIMEOUT(log.lines().filter(QStringLiteral("translation request took too long, aborted")).size(), 6,
                                  4 * kTimeoutMs);
    }

    // The command road's AIUI request: aborted, no command carried out; the
    // next one is answered.
    void aiuiPeer_data()
    {
        QTest::addColumn<StandInResponse::Misbehaviour>("how");
        QTest::newRow("endless chunked body") << StandInResponse::EndlessBody;
        QTest::newRow("accepted, never answered") << StandInResponse::Hang;
    }

    void aiuiPeer()
    {
        QFETCH(StandInResponse::Misbehaviour, how);
        startHub("country=CN\nlistenlang=0\n");
        hub->setCountrycode(QStringLiteral("CN"));
        hub->take().setAudio(QByteArray(44, '\0') + QByteArray(3200, '\x11'));
        LogCapture log;
        http->enqueue(StandInResponse::misbehave(how));
        const PeakWatch peak;
        hub->setSoundtxt(QStringLiteral("今天天气。"));
        hub->linkHWSearch();
        QVERIFY(http->waitForRequests(1, 15000));
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("aiui request took too long, aborted"))
                                     || log.contains(QStringLiteral("aiui reply larger than")),
                                 4 * kTimeoutMs);
        QVERIFY2(peak.grownKb() < kBoundKb, qPrintable(QString::number(peak.grownKb())));
        QTest::qWait(100);
        QVERIFY(shell->calls.isEmpty());
        QCOMPARE(formChild<QListWidget>(hub->chatwnd(), "listWidget")->count(), 0);

        http->enqueue(StandInResponse::json(aiuiChat(QStringLiteral("今天天气"), QStringLiteral("晴"))));
        hub->linkHWSearch();
        QTRY_VERIFY_WITH_TIMEOUT(formChild<QListWidget>(hub->chatwnd(), "listWidget")->count() >= 2, 15000);
    }

    // A bounded reply ends as soon as its body is past the cap, announced or
    // not, long before the request's time would be up (the default wait of
    // QTRY is far shorter than it); a body within the cap is read whole once
    // the reply has finished.
    void boundedReplyStopsAtItsCap_data()
    {
        constexpr int kCap = 4096;
        QTest::addColumn<StandInResponse>("response");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a megabyte, its length announced") << StandInResponse::bytes(QByteArray(1 << 20, 's')) << true;
        QTest::newRow("an endless chunked body") << StandInResponse::misbehave(StandInResponse::EndlessBody) << true;
        QTest::newRow("one byte past the cap") << StandInResponse::bytes(QByteArray(kCap + 1, 's')) << true;
        QTest::newRow("exactly the cap") << StandInResponse::bytes(QByteArray(kCap, 's')) << false;
    }

    void boundedReplyStopsAtItsCap()
    {
        QFETCH(StandInResponse, response);
        QFETCH(bool, refused);
        constexpr qint64 kCap = 4096;
        EnvGuard env;
        env.set("AMBERTIDE_NET_TIMEOUTMS", "600000");
        testenv::freshAppDir();
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer server(StandInListener::Tls);
        QVERIFY(server.start());
        server.enqueue(response);
        LogCapture log;
        QNetworkAccessManager manager;
        QNetworkRequest request(server.url(QStringLiteral("/bounded")));
        request.setSslConfiguration(serviceconfig::sslConfiguration());
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        peerlimits::bound(reply.get(), kCap, "bounded");
        // The most the reply held or said it received at any time.
        qint64 seen = 0;
        connect(reply.get(), &QNetworkReply::readyRead, this,
                [&seen, &reply] { seen = qMax(seen, reply->bytesAvailable()); });
        connect(reply.get(), &QNetworkReply::downloadProgress, this,
                [&seen](qint64 received, qint64) { seen = qMax(seen, received); });
        QTRY_VERIFY(reply->isFinished());
        if (refused) {
            QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
            QVERIFY(log.contains(QStringLiteral("bounded reply larger than 4096 bytes, aborted")));
            QVERIFY2(seen < 64 * 1024, qPrintable(QString::number(seen)));
        } else {
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->readAll(), response.body);
        }
    }

    // The geo-IP lookup at start-up: a reply that never ends or never comes
    // is given up, and a code that is not two letters counts as none; the
    // stored country never takes what the peer sent.
    void geoIpPeer_data()
    {
        QTest::addColumn<StandInResponse>("response");
        QTest::newRow("endless chunked body") << StandInResponse::misbehave(StandInResponse::EndlessBody);
        QTest::newRow("accepted, never answered") << StandInResponse::misbehave(StandInResponse::Hang);
        QTest::newRow("a code of 200,000 letters")
            << StandInResponse::json("{\"code\":8000,\"body\":{\"countryCode\":\"" + QByteArray(200000, 'C') + "\"}}");
        QTest::newRow("three letters")
            << StandInResponse::json("{\"code\":8000,\"body\":{\"countryCode\":\"CHN\"}}");
        QTest::newRow("a line break") << StandInResponse::json("{\"code\":8000,\"body\":{\"countryCode\":\"C\\n\"}}");
    }

    void geoIpPeer()
    {
        QFETCH(StandInResponse, response);
        testenv::freshAppDir();
        TestCa::shared().trustInServiceConfig();
        http = std::make_unique<StandInHttpServer>(StandInListener::Tls);
        QVERIFY(http->start());
        testenv::setServiceValue("geoip/url", http->url("/kelo-biz-app/ips/getIpInfo").toString());
        testenv::writeAppFile("option.ini", "[General]\nfriststart=1\ncountry=US\n");
        http->enqueue(response);
        const PeakWatch peak;
        hub = std::make_unique<Widget>();
        QSignalSpy done(hub->geoipmanager(), &QNetworkAccessManager::finished);
        QVERIFY(done.wait(4 * kTimeoutMs));
        // The hub's own construction (its windows) is part of this peak, and
        // the reply streams in while the hub is still being built.
        QVERIFY2(peak.grownKb() < 2 * kBoundKb, qPrintable(QString::number(peak.grownKb())));
        QVERIFY(hub->countrycode().isEmpty());
        const QByteArray ini = testenv::readAppFile("option.ini");
        QVERIFY2(ini.size() < 4096, qPrintable(QString::number(ini.size())));
        QVERIFY(!ini.contains("CHN") && !ini.contains("CCC"));
    }

    // A server list far longer than any real one is cut to its first entries.
    void longServerListIsCut()
    {
        LogCapture log;
        testenv::freshAppDir();
        TestCa::shared().trustInServiceConfig();
        stt = std::make_unique<StandInPartnerStt>();
        QVERIFY(stt->start());
        stt->configureClient();
        QByteArray list = stt->speechHostPort().toUtf8();
        for (int i = 0; i < 2000; ++i)
            list += ",10.0.0.1:" + QByteArray::number(1000 + i);
        stt->setServerList(StandInResponse::text(list));
        MachineSound client;
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("sh: more than")), 10000);
        // The first entry still serves the streams.
        client.buildMTHttpfuhaosteam(QStringLiteral("en_us"), 0);
        QVERIFY(stt->speechServer().waitForConnections(1, 10000));
    }
};

AMBERTIDE_TEST_MAIN(TestHostilePeers)
#include "tst_hostilepeers.moc"
