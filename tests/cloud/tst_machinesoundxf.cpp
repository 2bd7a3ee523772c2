// The Xunfei IAT client against the IAT stand-in over TLS.
#include "tests/support/logcapture.h"
#include "cloud/machinesoundxf.h"
#include "core/serviceconfig.h"
#include "tests/support/standiniat.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "core/serverclock.h"

#include <QApplication>
#include <QtTest>


namespace {

// One callback with its three arguments kept apart, because the cases check the segment and the
// text separately: interims of this client have an empty segment, finals repeat the whole text in
// it.
struct Call {
    int code;
    QString text;
    QString segment;
};
QList<Call> calls;
void record(int code, QString text, QString segment) { calls.append({code, text, segment}); }

QList<int> codes(const QList<Call> &list)
{
    QList<int> out;
    for (const Call &c : list)
        out << c.code;
    return out;
}

QByteArray pcm(int bytes, int seed = 0)
{
    QByteArray b(bytes, Qt::Uninitialized);
    // 7 is odd, so the values take 256 bytes to repeat. A frame of 8000 bytes moves the pattern on
    // by 64, its successor starting with 192 instead of 0, so swapped or repeated frames show when
    // the audio is joined again. seed shifts the values to tell pushes apart.
    for (int i = 0; i < bytes; ++i)
        b[i] = char((i * 7 + seed) & 0xff);
    return b;
}

QList<int> sizes(const QList<StandInIat::Frame> &frames)
{
    QList<int> out;
    for (const auto &f : frames)
        out << f.audio.size();
    return out;
}

// The status is the place of a frame in the stream: 0 opens it, 1 continues it and 2 ends it.
// Together with sizes() this describes a stream in two lists.
QList<int> statuses(const QList<StandInIat::Frame> &frames)
{
    QList<int> out;
    for (const auto &f : frames)
        out << f.status;
    return out;
}

// The independent vector of the URL signature.
const char kVectorKey[] = "0123456789abcdef0123456789abcdef";
const char kVectorSecret[] = "fedcba9876543210fedcba9876543210";
const char kVectorHost[] = "iat.example.test";
// Seconds since 1970 in UTC, despite the name. 1767225600 is midnight of 1 January 2026, and the
// 29109 seconds beyond it give 08:05:09, the time in kVectorDate.
const int kVectorSystemms = 1767254709;
const char kVectorDate[] = "Thu, 01 Jan 2026 08:05:09 GMT";
// The stages of the signer are kept as separate constants, so a failing comparison tells whether
// the date, the text or its Base64 form went wrong.
const char kVectorAuthText[] =
    "api_key=\"0123456789abcdef0123456789abcdef\", algorithm=\"hmac-sha256\", headers=\"host date request-line\", "
    "signature=\"/Zs5WP8zb+g2dzEO5w453fEN5ecjPXJw2q+M/jnZLUE=\"";
const char kVectorAuthB64[] =
    "YXBpX2tleT0iMDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWYiLCBhbGdvcml0aG09ImhtYWMtc2hhMjU2IiwgaGVhZGVycz0iaG9zdCBk"
    "YXRlIHJlcXVlc3QtbGluZSIsIHNpZ25hdHVyZT0iL1pzNVdQOHpiK2cyZHpFTzV3NDUzZkVONWVjalBYSncycStNL2puWkxVRT0i";

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class TestMachineSoundXF : public QObject
{
    Q_OBJECT
private:
    // A fresh stand-in and client per case.
    std::unique_ptr<StandInIat> iat;
    std::unique_ptr<MachineSoundXF> xf;

    // Sets the callback for each take, because the client drops it once it has delivered the final
    // text.
    void startTake(const QString &accent = QStringLiteral("zh_cn"))
    {
        xf->setCallbackFunc(record);
        xf->buildMTHttpfuhaosteam(accent, 1);
    }
    bool linked() { return QTest::qWaitFor([&] { return xf->socketlink == 1; }, 5000); }
    // The hub's wait after a release: 100 ms steps while the socket is up.
    int hubWaitSteps()
    {
        // At most 40 steps, about 4 s, so a link that is never taken down fails a comparison and
        // does not hang the run. 0 means the caller would not wait at all.
        int steps = 0;
        while (xf->socketlink == 1 && steps < 40) {
            QTest::qWait(100);
            ++steps;
        }
        return steps;
    }
    // Lets the client's ticks run a while, to see that nothing more leaves.
    static void settle() { QTest::qWait(250); }

private slots:
    void init()
    {
        testenv::freshAppDir();
        // 0 stands for no server time, in which case the client takes the date from the local
        // clock. It is a global variable, so a value set by one case would otherwise date the
        // signatures of the next.
        systemms = 0;
        calls.clear();
        QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
        iat.reset(new StandInIat);
        QVERIFY(iat->start());
        iat->configureClient();
        // Built last, with the settings in place. Some cases change settings afterwards and expect
        // the next take to use them, so this client must read them when it signs or connects.
        xf.reset(new MachineSoundXF);
    }

    void cleanup()
    {
        xf.reset();
        iat.reset();
        systemms = 0;
        // Restored here and not at the end of the date case, because a failing QVERIFY or QCOMPARE
        // leaves the case at once and the Chinese default would stay.
        QLocale::setDefault(QLocale::c());
    }

    // --- date and signature -------------------------------------------------

    // The date must come out in English whatever the user's locale and time
    // zone. Qt reads the system locale when its libraries load, so the case
    // runs again in a child process with Chinese formats in Shanghai.
    void dateIsRfc1123InEnglish()
    {
        // Day 4 is Thursday. If the system locale calls it "Thu", the check would prove nothing in
        // this process, as English text would come out by itself.
        if (QLocale::system().dayName(4, QLocale::ShortFormat) == QLatin1String("Thu")) {
            // The variable marks the child. If even the child sees "Thu", it has no Chinese locale
            // to work with and the case fails here with a clear message, where it would otherwise
            // start children without end.
            QVERIFY2(qEnvironmentVariableIsEmpty("AMBERTIDE_TEST_LOCALE_CHILD"), "no Chinese system locale");
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LC_ALL", "zh_CN.UTF-8");
            env.insert("TZ", "Asia/Shanghai");
            env.insert("AMBERTIDE_TEST_LOCALE_CHILD", "1");
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {"dateIsRfc1123InEnglish", "-silent"});
            QVERIFY(child.waitForFinished(60000));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
            return;
        }
        // The default locale is Chinese too, so neither QLocale() nor the system locale gives
        // English names and the client has to ask for them.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // Shanghai is eight hours ahead, so local time would show as well: the last second of 2024
        // in the list is already 1 January 2025, 07:59:59, there.
        const QList<QPair<int, QByteArray>> cases = {
            {kVectorSystemms, kVectorDate},
            {1709164800, "Thu, 29 Feb 2024 00:00:00 GMT"},   // leap day
            {1735689599, "Tue, 31 Dec 2024 23:59:59 GMT"},   // last second of a year
            {1715000000, "Mon, 06 May 2024 12:53:20 GMT"},
        };
        for (const auto &c : cases) {
            systemms = c.first;
            QCOMPARE(xf->Get_CurTime(), c.second);
        }
    }

    void dateWithoutServerTimeIsTheUtcClock()
    {
        const QByteArray text = xf->Get_CurTime();
        QVERIFY2(text.endsWith(" GMT"), text.constData());
        QDateTime parsed = QLocale::c().toDateTime(QString::fromLatin1(text), "ddd, dd MMM yyyy HH:mm:ss 'GMT'");
        QVERIFY2(parsed.isValid(), text.constData());
        // The parsed value is taken as local time, since GMT is plain text in the format. Setting
        // the specification keeps the digits and corrects the zone; without it the difference
        // would be off by the local offset.
        parsed.setTimeSpec(Qt::UTC);
        QVERIFY(qAbs(parsed.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    void signatureMatchesTheVector()
    {
        testenv::setServiceValue("iat/host", kVectorHost);
        testenv::setServiceValue("iat/apikey", kVectorKey);
        testenv::setServiceValue("iat/apisecret", kVectorSecret);
        testenv::setServiceValue("iat/althost0", kVectorHost);
        systemms = kVectorSystemms;
        xf->GetMTHeadParam();
        QCOMPARE(xf->dateText, QByteArray(kVectorDate));
        QCOMPARE(xf->authText, QString(kVectorAuthText));
        QCOMPARE(xf->authB64, QByteArray(kVectorAuthB64));

        // Works as a split because no value contains a comma followed by a blank; the three header
        // names are separated by blanks alone.
        const QStringList params = QString::fromUtf8(QByteArray::fromBase64(xf->authB64)).split(", ");
        QCOMPARE(params.size(), 4);
        const QStringList names = {"api_key", "algorithm", "headers", "signature"};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(params[i].startsWith(names[i] + "=\"") && params[i].endsWith('"'), qPrintable(params[i]));

        // The spare signer with the same host signs the same.
        xf->authB64.clear();
        xf->GetMTHeadParam0();
        QCOMPARE(xf->authB64, QByteArray(kVectorAuthB64));
    }

    // --- frames ---------------------------------------------------------------

    void firstFrameCarriesTheBusinessVariant_data()
    {
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("business");
        // The rows compare the text of the message, so the order of the keys counts. This variant
        // puts the code into accent and asks for progressive results with dwa.
        const QString chinese =
            R"({"domain":"iat","dwa":"wpgs","language":"zh_cn","accent":"%1","vinfo":1,"vad_eos":10000,"ptt":1})";
        // Other codes go into language, with the accent fixed, no dwa and ptt 0. Their results
        // arrive as plain pieces, as plainResultsAreAppended() plays through.
        const QString other =
            R"({"domain":"iat","language":"%1","accent":"mandarin","vinfo":1,"vad_eos":10000,"ptt":0})";
        QTest::newRow("empty is MANDARIN") << "" << chinese.arg("MANDARIN");
        QTest::newRow("zh_cn") << "zh_cn" << chinese.arg("zh_cn");
        QTest::newRow("cantonese") << "cantonese" << chinese.arg("cantonese");
        QTest::newRow("cht") << "cht"
                             << R"({"domain":"iat","dwa":"wpgs","language":"zh_cn","rlang":"zh-hk","accent":"mandarin","vinfo":1,"vad_eos":10000,"ptt":1})";
        QTest::newRow("taiwanese")
            << "taiwanese"
            << R"({"domain":"iat","dwa":"wpgs","language":"zh_cn","accent":"taiwanese","rlang":"zh-hk","vinfo":1,"vad_eos":10000,"ptt":1})";
        QTest::newRow("en_us") << "en_us" << other.arg("en_us");
        QTest::newRow("digits") << "64" << other.arg("64");
        QTest::newRow("escaped") << "a\"b\\" << other.arg("a\\\"b\\\\");
    }

    void firstFrameCarriesTheBusinessVariant()
    {
        QFETCH(QString, accent);
        QFETCH(QString, business);
        startTake(accent);
        QVERIFY(linked());
        xf->sndsteambuferinstert(pcm(3));
        QVERIFY(iat->waitForFrames(1));
        const StandInIat::Frame f = iat->frames()[0];
        QCOMPARE(QString::fromUtf8(f.raw),
                 QStringLiteral(R"({"common":{"app_id":"a1b2c3d4"},"business":%1,"data":{"status":0,)"
                                R"("format":"audio/L16;rate=16000","audio":"%2","encoding":"raw"}})")
                     .arg(business, QString::fromLatin1(pcm(3).toBase64())));
        QCOMPARE(iat->violations(), QStringList());
    }

    void middleAndLastFramesCarryOnlyData()
    {
        startTake();
        QVERIFY(linked());
        xf->sndsteambuferinstert(pcm(10));
        QVERIFY(iat->waitForFrames(1));
        xf->sndsteambuferinstert(pcm(2));
        QVERIFY(iat->waitForFrames(2));
        xf->sndsteamunInt();
        QVERIFY(iat->waitForFrames(3));
        const auto frames = iat->frames();
        QCOMPARE(QString::fromUtf8(frames[1].raw),
                 QStringLiteral(R"({"data":{"status":1,"format":"audio/L16;rate=16000","audio":"%1","encoding":"raw"}})")
                     .arg(QString::fromLatin1(pcm(2).toBase64())));
        // With nothing left to send the end still needs a frame of its own, with empty audio and
        // status 2.
        QCOMPARE(QString::fromUtf8(frames[2].raw),
                 QStringLiteral(R"({"data":{"status":2,"format":"audio/L16;rate=16000","audio":"","encoding":"raw"}})"));
        QCOMPARE(iat->violations(), QStringList());
    }

    // --- connection URL -------------------------------------------------------

    void urlCarriesTheSignedDateAndHost()
    {
        systemms = kVectorSystemms;
        startTake();
        QVERIFY(linked());
        QCOMPARE(iat->refusals(), QStringList());
        const StandInRequest &r = iat->server().connection(0)->request();
        QVERIFY(r.secure);
        const QByteArray host = iat->server().hostPort().toLatin1();
        QCOMPARE(r.header("Host"), host);
        // The blanks of the date are encoded as %20 while its comma and colons stay. The host
        // holds the port too, and must be the same text as the Host header, because the signature
        // covers it.
        QCOMPARE(r.target, "/v2/iat?authorization=" + xf->authB64
                               + "&date=Thu,%2001%20Jan%202026%2008:05:09%20GMT&host=" + host);
    }

    // --- pacing ---------------------------------------------------------------

    void audioBufferedBeforeTheConnection()
    {
        startTake();
        const QByteArray take = pcm(20000);
        xf->sndsteambuferinstert(take);
        // The test has not returned to the event loop since the take began, so the connection
        // cannot be up and the whole 20000 bytes are buffered.
        QCOMPARE(xf->socketlink, 0);
        QVERIFY(iat->waitForFrames(3));
        settle();
        QCOMPARE(sizes(iat->frames()), (QList<int>{8000, 8000, 4000}));
        // The last piece has status 1 although the buffer is empty: the client cannot know that
        // the speaker has finished until the release, which then adds the empty frame with status
        // 2.
        QCOMPARE(statuses(iat->frames()), (QList<int>{0, 1, 1}));
        xf->sndsteamunInt();
        QVERIFY(iat->waitForFrames(4));
        settle();
        QCOMPARE(sizes(iat->frames()), (QList<int>{8000, 8000, 4000, 0}));
        QCOMPARE(statuses(iat->frames()), (QList<int>{0, 1, 1, 2}));
        QByteArray sent;
        for (const auto &f : iat->frames())
            sent += f.audio;
        QCOMPARE(sent, take);
        QCOMPARE(iat->violations(), QStringList());
    }

    void audioGrowingWhileSpeaking()
    {
        startTake();
        QVERIFY(linked());
        QByteArray take;
        for (int i = 0; i < 5; ++i) {
            const QByteArray chunk = pcm(4096, i);
            take += chunk;
            xf->sndsteambuferinstert(chunk);
            QVERIFY(iat->waitForFrames(i + 1));
        }
        xf->sndsteamunInt();
        QVERIFY(iat->waitForFrames(6));
        QCOMPARE(sizes(iat->frames()), (QList<int>{4096, 4096, 4096, 4096, 4096, 0}));
        QCOMPARE(statuses(iat->frames()), (QList<int>{0, 1, 1, 1, 1, 2}));
        QCOMPARE(iat->violations(), QStringList());
    }

    // The release with what is left of the take. "while connecting": the
    // release comes before the socket is up and must still end the stream
    // once it is (it used to be forgotten at the connection).
    void endOfAudio_data()
    {
        QTest::addColumn<bool>("connecting");  // released before the connection
        QTest::addColumn<int>("sentBefore");   // pushed and sent before the release
        QTest::addColumn<int>("rest");         // pushed together with the release
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("statuses");
        // Up to 8000 bytes fit into the last frame, which then carries audio and status 2 at once.
        // One byte more needs another frame: 8001 becomes 8000 with status 1 and 1 with status 2.
        QTest::newRow("remainder of 8000") << false << 3000 << 8000 << QList<int>{3000, 8000} << QList<int>{0, 2};
        QTest::newRow("remainder of 8001") << false << 3000 << 8001 << QList<int>{3000, 8000, 1}
                                           << QList<int>{0, 1, 2};
        QTest::newRow("everything sent") << false << 3000 << 0 << QList<int>{3000, 0} << QList<int>{0, 2};
        // A frame cannot open and end the stream at the same time. 5000 unsent bytes therefore go
        // out with status 0, followed by an empty frame with status 2, while 20000 have a third
        // frame to carry the end.
        QTest::newRow("unsent take in one frame") << false << 0 << 5000 << QList<int>{5000, 0} << QList<int>{0, 2};
        QTest::newRow("unsent take of 20000") << false << 0 << 20000 << QList<int>{8000, 8000, 4000}
                                              << QList<int>{0, 1, 2};
        // A stream that never got audio sends no frame, not even an end, since nothing was opened.
        QTest::newRow("nothing at all") << false << 0 << 0 << QList<int>{} << QList<int>{};
        QTest::newRow("while connecting: short take") << true << 0 << 5000 << QList<int>{5000, 0} << QList<int>{0, 2};
        QTest::newRow("while connecting: long take") << true << 0 << 20000 << QList<int>{8000, 8000, 4000}
                                                     << QList<int>{0, 1, 2};
        QTest::newRow("while connecting: no audio") << true << 0 << 0 << QList<int>{} << QList<int>{};
    }

    void endOfAudio()
    {
        QFETCH(bool, connecting);
        QFETCH(int, sentBefore);
        QFETCH(int, rest);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, statuses);
        startTake();
        if (!connecting)
            QVERIFY(linked());
        if (sentBefore) {
            xf->sndsteambuferinstert(pcm(sentBefore));
            QVERIFY(iat->waitForFrames(1));
        }
        if (rest)
            xf->sndsteambuferinstert(pcm(rest, 1));
        xf->sndsteamunInt();
        if (connecting) {
            // Proves that the release really came first; the rows would test nothing new if the
            // link were already up.
            QCOMPARE(xf->socketlink, 0);
            QVERIFY(linked());
        }
        if (!sizes.isEmpty())
            QVERIFY(iat->waitForFrames(sizes.size()));
        settle();
        // The :: reaches the helpers at file scope, as the fetched columns of the same names hide
        // them here.
        QCOMPARE(::sizes(iat->frames()), sizes);
        QCOMPARE(::statuses(iat->frames()), statuses);
        QCOMPARE(iat->violations(), QStringList());
    }

    void wholeBufferMode()
    {
        startTake();
        QVERIFY(linked());
        xf->sndsteambuferinstert(pcm(20000));
        // Ends the take as well: no release follows, and still the third frame carries status 2
        // with the last 4000 bytes.
        xf->sndbufferInt();
        QVERIFY(iat->waitForFrames(3));
        settle();
        QCOMPARE(sizes(iat->frames()), (QList<int>{8000, 8000, 4000}));
        QCOMPARE(statuses(iat->frames()), (QList<int>{0, 1, 2}));
        QCOMPARE(iat->violations(), QStringList());
    }

    // --- results --------------------------------------------------------------

    void progressiveResultsAndTheLastResult()
    {
        startTake(QStringLiteral("zh_cn"));
        QVERIFY(linked());
        xf->sndsteambuferinstert(pcm(6400));
        QVERIFY(iat->waitForFrames(1));
        // "apd" adds a piece and "rpl" replaces what came before, so the second reply takes the
        // place of the first and does not give 今天今天天气. The third is added behind it.
        iat->reply(StandInIat::result(QStringLiteral("今天"), 1, "apd", 1));
        iat->reply(StandInIat::result(QStringLiteral("今天天气"), 1, "rpl", 2));
        iat->reply(StandInIat::result(QStringLiteral("很好"), 1, "apd", 3));
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 3; }, 5000));
        QCOMPARE(calls[0].text, QStringLiteral("今天"));
        QCOMPARE(calls[1].text, QStringLiteral("今天天气"));
        QCOMPARE(calls[2].text, QStringLiteral("今天天气很好"));
        for (const Call &c : calls) {
            QCOMPARE(c.code, int(ResultInterim));
            QCOMPARE(c.segment, QString());
        }

        xf->sndsteamunInt();
        QVERIFY(iat->waitForFrames(2));
        // The result with status 2 causes two callbacks, the end code without text and then the
        // final with the whole text, so the count goes from three to five.
        iat->reply(StandInIat::result(QStringLiteral("。"), 2, "apd", 4));
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 5; }, 5000));
        QCOMPARE(calls[3].code, int(ResultEnd));
        QCOMPARE(calls[3].text, QString());
        QCOMPARE(calls[3].segment, QString());
        QCOMPARE(calls[4].code, int(ResultFinal));
        QCOMPARE(calls[4].text, QStringLiteral("今天天气很好。"));
        QCOMPARE(calls[4].segment, QStringLiteral("今天天气很好。"));
        // Cleared after the final, which keeps the later closing of the connection from reporting
        // the text again.
        QVERIFY(xf->callback == nullptr);
        // The client closes the connection after the last result; nothing follows.
        QVERIFY(iat->server().connection(0)->waitForClosed());
        QCOMPARE(xf->socketlink, 0);
        QCOMPARE(hubWaitSteps(), 0);
        settle();
        QCOMPARE(calls.size(), 5);
        QCOMPARE(iat->violations(), QStringList());
    }

    void plainResultsAreAppended()
    {
        startTake(QStringLiteral("en_us"));
        QVERIFY(linked());
        // These replies name neither "apd" nor "rpl"; each is added as it stands, and the blank in
        // " world" comes from the service, not from the client.
        iat->reply(StandInIat::result(QStringLiteral("Hello")));
        iat->reply(StandInIat::result(QStringLiteral(" world")));
        iat->reply(StandInIat::result(QStringLiteral("!"), 2));
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 4; }, 5000));
        QCOMPARE(codes(calls), (QList<int>{ResultInterim, ResultInterim, ResultEnd, ResultFinal}));
        QCOMPARE(calls[0].text, QStringLiteral("Hello"));
        QCOMPARE(calls[1].text, QStringLiteral("Hello world"));
        QCOMPARE(calls[3].text, QStringLiteral("Hello world!"));
    }

    void singleCandidateObjectIsRead()
    {
        startTake(QStringLiteral("en_us"));
        QVERIFY(linked());
        // cw may be an object or a list. The list element without w adds nothing, so the text is
        // "one" + " two".
        iat->reply(R"({"code":0,"data":{"status":1,"result":{"ws":[{"cw":{"w":"one"}},{"cw":[{"w":" two"},{"sc":1}]}]}}})");
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 1; }, 5000));
        QCOMPARE(calls[0].text, QStringLiteral("one two"));
    }

    void malformedRepliesChangeNothing_data()
    {
        // Each of these replies is still expected to cause an interim callback, with the text as
        // it was. None may end the take, not even those with status 2 or "2" in them.
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("not JSON") << QByteArray("{\"code\":0,");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("top-level array") << QByteArray("[1,2]");
        QTest::newRow("non-zero code") << StandInIat::error(10165, "invalid handle");
        QTest::newRow("non-zero code with status 2") << QByteArray(R"({"code":10008,"data":{"status":2}})");
        // The text "0" is not the number 0, so the reply counts as an error and neither its X nor
        // its status 2 takes effect.
        QTest::newRow("code is a text")
            << QByteArray(R"({"code":"0","data":{"status":2,"result":{"ws":[{"cw":[{"w":"X"}]}]}}})");
        QTest::newRow("ws is a text") << QByteArray(R"({"code":0,"data":{"status":1,"result":{"ws":"X"}}})");
        QTest::newRow("ws is an object")
            << QByteArray(R"({"code":0,"data":{"status":1,"result":{"ws":{"cw":[{"w":"X"}]}}}})");
        QTest::newRow("cw is a number") << QByteArray(R"({"code":0,"data":{"status":1,"result":{"ws":[{"cw":5}]}}})");
        QTest::newRow("w is a number")
            << QByteArray(R"({"code":0,"data":{"status":1,"result":{"ws":[{"cw":[{"w":7}]}]}}})");
        QTest::newRow("data is an array") << QByteArray(R"({"code":0,"data":[1,2]})");
        QTest::newRow("status is a text")
            << QByteArray(R"({"code":0,"data":{"status":"2","result":{"ws":[]}}})");
    }

    void malformedRepliesChangeNothing()
    {
        QFETCH(QByteArray, reply);
        startTake(QStringLiteral("en_us"));
        QVERIFY(linked());
        iat->reply(StandInIat::result(QStringLiteral("A")));
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 1; }, 5000));
        iat->reply(reply);
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 2; }, 5000));
        QCOMPARE(calls[1].code, int(ResultInterim));
        QCOMPARE(calls[1].text, QStringLiteral("A"));
        iat->reply(StandInIat::result(QStringLiteral("B")));
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 3; }, 5000));
        QCOMPARE(calls[2].code, int(ResultInterim));
        QCOMPARE(calls[2].text, QStringLiteral("AB"));
        QCOMPARE(xf->socketlink, 1);
    }

    void malformedReplyKeepsProgressiveText()
    {
        startTake(QStringLiteral("zh_cn"));
        QVERIFY(linked());
        iat->reply(StandInIat::result(QStringLiteral("A"), 1, "apd"));
        iat->reply("not json");
        iat->reply(StandInIat::error(10114, "timeout"));
        iat->reply(StandInIat::result(QStringLiteral("AB"), 1, "rpl"));
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 4; }, 5000));
        QCOMPARE(calls[1].text, QStringLiteral("A"));
        QCOMPARE(calls[2].text, QStringLiteral("A"));
        QCOMPARE(calls[3].text, QStringLiteral("AB"));
    }

    // --- disconnection --------------------------------------------------------

    void disconnectionMidTake_data()
    {
        QTest::addColumn<bool>("graceful");
        QTest::newRow("network lost") << false;
        QTest::newRow("service closes") << true;
    }

    void disconnectionMidTake()
    {
        QFETCH(bool, graceful);
        startTake(QStringLiteral("zh_cn"));
        QVERIFY(linked());
        xf->sndsteambuferinstert(pcm(3000));
        QVERIFY(iat->waitForFrames(1));
        iat->reply(StandInIat::result(QStringLiteral("你好"), 1, "apd"));
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 1; }, 5000));
        if (graceful)
            iat->server().connection(0)->close(QWebSocketProtocol::CloseCodeNormal, "timeout");
        else
            iat->server().connection(0)->abort();
        QVERIFY(QTest::qWaitFor([&] { return xf->socketlink == 0; }, 5000));
        // A lost stream reports the text so far as final but no end code, which the client sends
        // when the service delivers its last result.
        QCOMPARE(codes(calls), (QList<int>{ResultInterim, ResultFinal}));
        QCOMPARE(calls[1].text, QStringLiteral("你好"));
        QCOMPARE(calls[1].segment, QStringLiteral("你好"));
        QVERIFY(xf->callback == nullptr);
        QCOMPARE(hubWaitSteps(), 0);
        // Later audio and a late release go nowhere and report nothing.
        xf->sndsteambuferinstert(pcm(3000));
        xf->sndsteamunInt();
        xf->stoptxSocket();
        settle();
        QCOMPARE(calls.size(), 2);
    }

    void stoptxSocket()
    {
        xf->stoptxSocket();   // before any stream
        startTake();
        xf->stoptxSocket();   // still connecting: nothing to stop
        QVERIFY(linked());
        QVERIFY(calls.isEmpty());
        xf->stoptxSocket();   // connected: ends the take with the text so far
        QCOMPARE(xf->socketlink, 0);
        QCOMPARE(codes(calls), (QList<int>{ResultFinal}));
        QCOMPARE(calls[0].text, QString());
        xf->stoptxSocket();   // after the disconnection
        QVERIFY(iat->server().connection(0)->waitForClosed());
        QCOMPARE(calls.size(), 1);
    }

    // A new take while the old one is still connected: aborting the old socket
    // must not hand the old end to (and clear) the new take's receiver.
    void newTakeWhileTheOldIsConnected()
    {
        startTake();
        QVERIFY(linked());
        xf->sndsteambuferinstert(pcm(3000));
        iat->reply(StandInIat::result(QStringLiteral("旧"), 1, "apd"));
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 1; }, 5000));
        calls.clear();
        // Both the calls and the text are emptied before the second take, so whatever appears
        // afterwards comes from the aborted socket or from the new stream.
        xf->resultText.clear();

        startTake();
        QVERIFY(calls.isEmpty());
        // Checked right after the take began. If the abort had run the old take's ending, it would
        // have reported a final and left the callback null, and the new take would have no
        // receiver.
        QVERIFY(xf->callback != nullptr);
        QVERIFY(iat->server().waitForConnections(2));
        QVERIFY(linked());
        xf->sndsteambuferinstert(pcm(3000));
        QVERIFY(iat->waitForFrames(1, 1));
        iat->reply(StandInIat::result(QStringLiteral("新"), 2, "apd"), 1);
        QVERIFY(QTest::qWaitFor([] { return calls.size() == 2; }, 5000));
        QCOMPARE(codes(calls), (QList<int>{ResultEnd, ResultFinal}));
        QCOMPARE(calls[1].text, QStringLiteral("新"));
        QCOMPARE(statuses(iat->frames(1)), QList<int>{0});
        QCOMPARE(iat->violations(), QStringList());
    }

    // --- refused connections --------------------------------------------------

    void refusedConnection_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("wrong secret") << "secret";
        QTest::newRow("wrong api key") << "key";
        QTest::newRow("stale date") << "date";
        QTest::newRow("wrong certificate") << "certificate";
        QTest::newRow("not configured") << "unconfigured";
        QTest::newRow("plain address") << "plain";
    }

    void refusedConnection()
    {
        QFETCH(QString, fault);
        TestCa otherCa(QStringLiteral("Unrelated CA"));
        if (fault == "secret") {
            iat->setCredentials(iat->appId(), iat->apiKey(), QStringLiteral("00000000000000000000000000000000"));
        } else if (fault == "key") {
            iat->setCredentials(iat->appId(), QStringLiteral("ffffffffffffffffffffffffffffffff"), iat->apiSecret());
        } else if (fault == "date") {
            iat->setMaxDateSkew(300);
            systemms = int(QDateTime::currentSecsSinceEpoch() - 3600);
        } else if (fault == "certificate") {
            iat.reset(new StandInIat(StandInListener::Tls, &otherCa));
            QVERIFY(iat->start());
            iat->configureClient();
            // configureClient() comes first and the trust in the shared CA after it, so the client
            // ends up knowing an authority that did not issue this server's certificate.
            TestCa::shared().trustInServiceConfig();
        } else if (fault == "unconfigured") {
            testenv::setServiceValue("iat/apisecret", QString());
        } else if (fault == "plain") {
            testenv::setServiceValue("iat/url", iat->server().url("/v2/iat").toString().replace("wss:", "ws:"));
        }
        startTake();
        xf->sndsteambuferinstert(pcm(5000));
        if (fault == "certificate")
            QVERIFY(QTest::qWaitFor([&] { return iat->server().tlsFailures() == 1; }, 5000));
        else if (fault != "unconfigured" && fault != "plain")
            QVERIFY(QTest::qWaitFor([&] { return iat->refusals().size() == 1; }, 5000));
        settle();
        QCOMPARE(xf->socketlink, 0);
        QCOMPARE(hubWaitSteps(), 0);
        QVERIFY(iat->server().connections().isEmpty());
        xf->sndsteamunInt();
        settle();
        QCOMPARE(xf->socketlink, 0);
        // At most the empty final text of a failed attempt.
        QVERIFY(calls.size() <= 1);
        for (const Call &c : calls) {
            QCOMPARE(c.code, int(ResultFinal));
            QCOMPARE(c.text, QString());
        }
    }

    // --- logging --------------------------------------------------------------

    void credentialsNeverReachTheLog()
    {
        // Held by pointer so that the capture can end before the checks. Their outcome is kept in
        // bools until then, because a failing QVERIFY returns at once.
        std::unique_ptr<LogCapture> log(new LogCapture);
        startTake();
        const bool ok = linked();
        xf->sndsteambuferinstert(pcm(9000));
        xf->sndsteamunInt();
        const bool sent = iat->waitForFrames(2);
        iat->reply(StandInIat::result(QStringLiteral("好"), 2, "apd"));
        const bool answered = QTest::qWaitFor([] { return calls.size() == 2; }, 5000);
        // Saved now, as the second take signs again and overwrites authB64; both values are looked
        // for.
        const QByteArray auth = xf->authB64;
        // From here the client's signature is refused, so the lines written on a failed connection
        // are searched as well.
        iat->setCredentials(iat->appId(), iat->apiKey(), QStringLiteral("11111111111111111111111111111111"));
        startTake();
        const bool refused = QTest::qWaitFor([&] { return iat->refusals().size() == 1; }, 5000);
        settle();
        const QStringList lines = log->lines();
        log.reset();

        QVERIFY(ok && sent && answered && refused);
        QVERIFY(lines.size() > 10);
        for (const QString &line : lines) {
            for (const QString &secret : {iat->appId(), iat->apiKey(), iat->apiSecret(), QString::fromLatin1(auth),
                                          QString::fromLatin1(xf->authB64), QStringLiteral("authorization")})
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }

    void getSRSpeechDataReadsTheFile()
    {
        testenv::writeAppFile("take.raw", pcm(1234));
        const QByteArray path = QFile::encodeName(qEnvironmentVariable("AMBERTIDE_APPDIR") + "/take.raw");
        QCOMPARE(xf->getSRSpeechData(path.constData()), pcm(1234));
        QCOMPARE(xf->getSRSpeechData("/nonexistent/take.raw"), QByteArray());
    }
};

// The .moc file included next holds the meta-object code of the class; it is needed because a
// Q_OBJECT class is defined in this source file and not in a header.
AMBERTIDE_TEST_MAIN(TestMachineSoundXF)
#include "tst_machinesoundxf.moc"
