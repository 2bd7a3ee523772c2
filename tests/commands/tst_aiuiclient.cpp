// The AIUI semantic client: the signed request on the wire and the reply
// parser.
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/fakeshell.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "core/serverclock.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

namespace {
// The checksum expected in requestOnTheWire() depends on this value. checksumFollowsEveryByte()
// overwrites the character at index 31 with an 'e', so the key has to keep its 32 characters and
// must not end in 'e'.
const char kApiKey[] = "0123456789abcdef0123456789abcdef";
// Repeated in clear inside the expected X-Param JSON and again inside its Base64 form. A new value
// here needs both literals and the expected checksum renewed.
const char kAuthId[] = "fedcba9876543210fedcba9876543210";
const char kAppId[] = "5a1b2c3d";

// A message handler is a plain function that cannot capture anything, so the kept lines live in a
// static list. It outlasts a single test and has to be cleared before use.
QStringList &logLines()
{
    static QStringList lines;
    return lines;
}
QtMessageHandler previousHandler = nullptr;
// Keeps the message and then passes it on to the handler that was installed before, so that QtTest
// still sees and prints it.
void keepLog(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    logLines() << msg;
    if (previousHandler)
        previousHandler(type, ctx, msg);
}

// A take as the hub posts it: a 44-byte WAV header and PCM with every byte
// value in it.
QByteArray sampleTake()
{
    // The length is given because the literal holds two NUL bytes, at which the constructor
    // without a length would stop. The size field is little-endian: 0x1024 = 4132, which is 36
    // header bytes after the field plus 4096 bytes of PCM.
    QByteArray take("RIFF\x24\x10\x00\x00WAVEfmt ", 16);
    // 16 + 28 = 44 bytes of header; the format fields stay zero.
    take.append(QByteArray(28, '\0'));
    // 7 and 256 share no factor, so each run of 256 steps goes through all 256 byte values, and
    // 4096 steps make 16 such runs. A body cut at a NUL or converted as text on its way would no
    // longer equal the take.
    for (int i = 0; i < 4096; ++i)
        take.append(char(i * 7 % 256));
    return take;
}
} // namespace

class TestAiuiClient : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and every data row. The report list and
    // systemms outlive a test, so without the reset an earlier report would be counted again.
    void init()
    {
        testenv::freshAppDir();
        aiuiReports().clear();
        // Zero stands for a server time that is not known; the client then takes the machine's
        // clock, as clockIsTheServerTimeWhenKnown() checks.
        systemms = 0;
    }

    void requestOnTheWire()
    {
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer http(StandInListener::Tls);
        QVERIFY(http.start());
        http.enqueue(StandInResponse::json("{\"code\":\"0\",\"data\":[]}"));
        testenv::setServiceValue("aiui/url", http.url("/v2/aiui").toString());
        testenv::setServiceValue("aiui/appid", kAppId);
        testenv::setServiceValue("aiui/apikey", kApiKey);
        testenv::setServiceValue("aiui/authid", kAuthId);
        // A fixed server time makes X-CurTime and X-CheckSum predictable, so both can be compared
        // with literals below.
        systemms = 1700000000;

        FakeShell shell;
        aiuiAppliccation app;
        app.setCallbackFunc(recordAiuiReport);
        const QByteArray take = sampleTake();
        // Installed before the request starts and taken out once the report has arrived, so the
        // kept lines span building, sending and parsing.
        previousHandler = qInstallMessageHandler(keepLog);
        logLines().clear();
        // The call returns before the reply is there, hence the two waits that follow: one for the
        // request to reach the server, one for the report that comes out of the reply.
        QCOMPARE(app.buildAiuiHttp(take, QStringLiteral("main")), QStringLiteral("OPEN_FILE_OK"));
        QVERIFY(http.waitForRequests(1));
        QTRY_COMPARE(aiuiReports().size(), 1);
        qInstallMessageHandler(previousHandler);

        const StandInRequest &r = http.requests().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path(), QByteArray("/v2/aiui"));
        QVERIFY(r.secure);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // The four signed headers, in this order.
        const QList<QByteArray> names = r.headerNames();
        // indexOf() gives -1 for a missing header. It is enough to check the first position: if
        // that one is 0 or more, a later -1 breaks the ascending order. Positions 4, 5, -1, 7 are
        // not sorted, for example.
        const QList<int> order = {names.indexOf("x-param"), names.indexOf("x-appid"), names.indexOf("x-curtime"),
                                  names.indexOf("x-checksum")};
        QVERIFY(order.at(0) >= 0);
        QVERIFY2(std::is_sorted(order.begin(), order.end()), qPrintable(QString::fromLatin1(names.join(' '))));
        // Compared as text and not as parsed JSON, blanks after some of the commas included: a
        // single changed byte in the parameter gives another checksum.
        QCOMPARE(QByteArray::fromBase64(r.header("X-Param")),
                 QByteArray("{\"scene\":\"main\", \"aue\":\"raw\",\"sample_rate\":\"16000\",\"speex_size\":\"106\","
                            "\"data_type\":\"audio\", \"auth_id\":\"fedcba9876543210fedcba9876543210\"}"));
        // fromBase64() skips characters outside its alphabet, so the comparison above would accept
        // an encoding with line breaks in it. This one pins the exact bytes of the header.
        QCOMPARE(r.header("X-Param"),
                 QByteArray("eyJzY2VuZSI6Im1haW4iLCAiYXVlIjoicmF3Iiwic2FtcGxlX3JhdGUiOiIxNjAwMCIsInNwZWV4X3NpemUiOiIxMDYi"
                            "LCJkYXRhX3R5cGUiOiJhdWRpbyIsICJhdXRoX2lkIjoiZmVkY2JhOTg3NjU0MzIxMGZlZGNiYTk4NzY1NDMyMTAifQ=="));
        QCOMPARE(r.header("X-Appid"), QByteArray(kAppId));
        QCOMPARE(r.header("X-CurTime"), QByteArray("1700000000"));
        QCOMPARE(r.header("X-CheckSum"), QByteArray("9f393573c72688c3f2c6a966d544887c"));
        // The content type announces a form, yet the body has to be the raw take, with nothing
        // percent-encoded.
        QCOMPARE(r.body, take);
        QCOMPARE(app.xcurtime(), QByteArray("1700000000"));

        // No credential reaches the log.
        for (const QString &line : logLines())
            for (const char *secret : {kApiKey, kAuthId, kAppId})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
        // An empty reply: nothing understood, nothing heard, nothing opened.
        QCOMPARE(aiuiReports().at(0), (AiuiReport{QString(), 0, QStringLiteral("没有找到命令")}));
        QVERIFY(shell.calls.isEmpty());
    }

    // Like every other client, only https: a plain-http endpoint gets nothing.
    void plainHttpEndpointIsRefused()
    {
        // The server really listens without TLS, so a request sent by mistake would have somewhere
        // to arrive.
        StandInHttpServer http(StandInListener::Plain);
        QVERIFY(http.start());
        QUrl url = http.url("/v2/aiui");
        url.setScheme(QStringLiteral("http"));
        testenv::setServiceValue("aiui/url", url.toString());
        aiuiAppliccation app;
        app.setCallbackFunc(recordAiuiReport);
        // Has to be announced before the call. QtTest also fails the test if the expected message
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, "service config: aiui/url is not an https address");
        // The same text comes back as for a request that is sent, so the return value does not
        // tell whether anything went out.
        QCOMPARE(app.buildAiuiHttp(sampleTake(), QStringLiteral("main")), QStringLiteral("OPEN_FILE_OK"));
        // No request under way (a reply would be the manager's child).
        QVERIFY(app.netmanager()->findChildren<QNetworkReply *>().isEmpty());
        // No event loop has run since the call, so a request under way might not have arrived yet.
        // The check for child replies above covers that case.
        QVERIFY(http.requests().isEmpty());
    }

    void sceneIsEscapedAsJson()
    {
        aiuiAppliccation app;
        // No reply is needed here: the test reads what buildAiuiHttp() has set by the time it
        // returns.
        testenv::setServiceValue("aiui/url", QStringLiteral("https://127.0.0.1:1/v2/aiui"));
        app.buildAiuiHttp(QByteArray(), QStringLiteral("ma\"in\\"));
        const QJsonObject o = QJsonDocument::fromJson(app.xparam()).object();
        QCOMPARE(o.value("scene").toString(), QStringLiteral("ma\"in\\"));
        // scene, aue, sample_rate, speex_size, data_type and auth_id. A scene that broke out of
        // its string could change this number.
        QCOMPARE(o.keys().size(), 6);
        QCOMPARE(app.xparambase64(), app.xparam().toBase64());
    }

    void clockIsTheServerTimeWhenKnown()
    {
        aiuiAppliccation app;
        systemms = 0;
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const qint64 now = app.Get_CurTime().toLongLong();
        // The clock may tick between the calls, so the result is held between a reading before and
        // one after instead of being compared with a single value.
        QVERIFY(now >= before && now <= QDateTime::currentSecsSinceEpoch());
        systemms = 1234567890;
        QCOMPARE(app.Get_CurTime(), QByteArray("1234567890"));
    }

    // One byte is changed at a time, in the key, the time or the parameter, and each change alone
    // has to give another checksum.
    void checksumFollowsEveryByte()
    {
        aiuiAppliccation app;
        const QByteArray key(kApiKey), time("1700000000");
        const QByteArray param = QByteArray("{\"scene\":\"main\"}").toBase64();
        const QByteArray base = app.Get_CheckSum(key, time, param);
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromLatin1(base)).hasMatch());
        QByteArray otherKey = key;
        otherKey[31] = 'e';
        QByteArray otherParam = param;
        // JSON that starts with {" starts with "eyJ" in Base64, so writing an 'f' at index 0 is a
        // real change.
        otherParam[0] = 'f';
        QVERIFY(app.Get_CheckSum(otherKey, time, param) != base);
        QVERIFY(app.Get_CheckSum(key, "1700000001", param) != base);
        QVERIFY(app.Get_CheckSum(key, time, otherParam) != base);
    }

    // The server's certificate comes from an authority that the configuration does not name. The
    // handshake must fail before the take or a signed header leaves the client.
    void unknownCaIsRefused()
    {
        TestCa other(QStringLiteral("Unrelated CA"));
        QVERIFY(other.isValid());
        TestCa::shared().trustInServiceConfig();
        StandInHttpServer http(StandInListener::Tls, &other);
        QVERIFY(http.start());
        testenv::setServiceValue("aiui/url", http.url("/v2/aiui").toString());
        aiuiAppliccation app;
        app.setCallbackFunc(recordAiuiReport);
        // QSignalSpy can record the reply pointer of finished() only if its type is registered.
        qRegisterMetaType<QNetworkReply *>();
        // A failed request makes no report to wait for, so the test waits for the manager's
        // finished() signal instead.
        QSignalSpy done(app.netmanager(), &QNetworkAccessManager::finished);
        app.buildAiuiHttp(sampleTake(), QStringLiteral("main"));
        QVERIFY(done.wait(10000));
        QTRY_COMPARE(http.tlsFailures(), 1);
        QVERIFY(http.requests().isEmpty());
        QVERIFY(aiuiReports().isEmpty());
    }

    // The result is -1 for the cloud's time-out, 1 for an understood reply and 0 otherwise. The
    // other columns are what the accessors hold afterwards, and a result of 0 can still leave some
    // of them filled.
    void parseReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("answer");

        QTest::newRow("time out") << QByteArray(R"({"code":"10114","desc":"time out|ilegal X-CurTime"})") << -1
                                  << "" << "" << "" << "" << "";
        QTest::newRow("10114 other desc leaves data unread")
            << QByteArray(R"({"code":"10114","desc":"param error","data":[{"sub":"iat","text":"x"}]})") << 0
            << "" << "" << "" << "" << "";
        // The code is matched as the text "10114". As a number it does not count, so the data is
        // read as usual.
        QTest::newRow("numeric code is no time out")
            << QByteArray(R"({"code":10114,"desc":"time out","data":[{"sub":"iat","text":"hi"}]})") << 0
            << "hi" << "" << "" << "" << "";
        QTest::newRow("launch calculator")
            << QByteArray(R"({"code":"0","data":[{"sub":"iat","text":"打开计算器"},{"sub":"nlp","intent":{"rc":0,)"
                          R"("service":"app","semantic":[{"intent":"LAUNCH","slots":[{"name":"name","value":"计算器"}]}],)"
                          R"("answer":{"text":"已为您打开"}}}]})")
            << 1 << "打开计算器" << "app" << "LAUNCH" << "计算器" << "已为您打开";
        QTest::newRow("answer service without semantic")
            << QByteArray(R"({"data":[{"sub":"nlp","intent":{"rc":0,"service":"weather","answer":{"text":"晴"}}}]})")
            << 1 << "" << "weather" << "" << "" << "晴";
        // Service names are compared with their case. The name is stored all the same, although
        // the result is 0.
        QTest::newRow("answer service in other case")
            << QByteArray(R"({"data":[{"sub":"nlp","intent":{"rc":0,"service":"Weather"}}]})") << 0 << "" << "Weather"
            << "" << "" << "";
        // An array with nothing in it is still a semantic: the result is 1 while intent and slot
        // stay empty. The object in the next row does not count as one.
        QTest::newRow("empty semantic")
            << QByteArray(R"({"data":[{"sub":"nlp","intent":{"rc":0,"service":"music","semantic":[]}}]})") << 1 << ""
            << "music" << "" << "" << "";
        QTest::newRow("semantic not an array")
            << QByteArray(R"({"data":[{"sub":"nlp","intent":{"rc":0,"service":"music","semantic":{}}}]})") << 0 << ""
            << "music" << "" << "" << "";
        // With another rc the service is not taken over, but the answer text is.
        QTest::newRow("rc not 0 keeps the answer")
            << QByteArray(R"({"data":[{"sub":"nlp","intent":{"rc":4,"service":"app","answer":{"text":"不懂"}}}]})")
            << 0 << "" << "" << "" << "" << "不懂";
        QTest::newRow("rc as text is not understood")
            << QByteArray(R"({"data":[{"sub":"nlp","intent":{"rc":"0","service":"weather"}}]})") << 0 << "" << ""
            << "" << "" << "";
        QTest::newRow("later iat text wins, empty one does not")
            << QByteArray(R"({"data":[{"sub":"iat","text":"one"},{"sub":"iat","text":"two"},{"sub":"iat","text":""},)"
                          R"({"sub":"tts"}]})")
            << 0 << "two" << "" << "" << "" << "";
        QTest::newRow("data not an array") << QByteArray(R"({"data":{"sub":"iat","text":"x"}})") << 0 << "" << ""
                                           << "" << "" << "";
        // parseReply() expects the log message "json error!" for bodies that begin with '<', so a
        // further row that is not JSON has to begin the same way.
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << 0 << "" << "" << "" << "" << "";
    }

    void parseReply()
    {
        QFETCH(QByteArray, body);
        aiuiAppliccation app;
        if (body.startsWith('<'))
            QTest::ignoreMessage(QtDebugMsg, "json error!");
        QTEST(app.analysisAiuiFromNet(body), "result");
        QTEST(app.listenstr(), "heard");
        QTEST(app.servicestr(), "service");
        QTEST(app.intentstr(), "intent");
        QTEST(app.slotsstr(), "slot");
        QTEST(app.answerstr(), "answer");
    }

    // A first reply fills all five texts and the answer mode. Building the next request must empty
    // them at once, before its reply, or an old intent could be taken for part of the new one.
    void newRequestClearsTheLastReply()
    {
        aiuiAppliccation app;
        app.analysisAiuiFromNet(R"({"data":[{"sub":"iat","text":"x"},{"sub":"nlp","intent":{"rc":0,"service":"app",)"
                                R"("semantic":[{"intent":"LAUNCH","slots":[{"value":"qq"}]}],"answer":{"text":"a"}}}]})");
        app.setAnswermode(1);
        testenv::setServiceValue("aiui/url", QStringLiteral("https://127.0.0.1:1/v2/aiui"));
        app.buildAiuiHttp(QByteArray(), QStringLiteral("main"));
        QVERIFY(app.listenstr().isEmpty() && app.servicestr().isEmpty() && app.intentstr().isEmpty());
        QVERIFY(app.slotsstr().isEmpty() && app.answerstr().isEmpty());
        QCOMPARE(app.answermode(), 0);
    }

    // The match is exact in case, and an empty name is no member: a reply that names no service
    // must not pass for an answer.
    void answerServices()
    {
        aiuiAppliccation app;
        QCOMPARE(app.servicelist().size(), 10);
        QVERIFY(app.checkservicelist(QStringLiteral("datetimeX")));
        QVERIFY(app.checkservicelist(QStringLiteral("calc")));
        QVERIFY(!app.checkservicelist(QStringLiteral("Calc")));
        QVERIFY(!app.checkservicelist(QString()));
    }
};

// The moc include has to follow, because a class with Q_OBJECT is defined in this .cpp and not in
// a header.
AMBERTIDE_TEST_MAIN(TestAiuiClient)
#include "tst_aiuiclient.moc"
