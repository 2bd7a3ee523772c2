// The partner speech-to-text client against the stand-in service: server
// list, control and audio messages, pacing, acceptance, refusal, result
// delivery and the end of a take.
#include "tests/support/logcapture.h"
#include "cloud/machinesound.h"
#include "core/serviceconfig.h"
#include "tests/support/standinpartnerstt.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <memory>

using Event = StandInPartnerStt::Event;

namespace {
// It lives at file scope because recordResult gets no context argument to reach the test object
// with. init() empties it, so results of one case cannot satisfy the next.
QStringList g_results;   // "code|text|segment" per callback call

void recordResult(int code, QString text, QString segment)
{
    // The two-argument arg() fills %2 and %3 in one pass, so a recognised text that itself holds
    // %3 is not expanded. Code 1 with text "A " and segment "A " becomes "1|A |A ".
    g_results << QStringLiteral("%1|%2|%3").arg(code).arg(text, segment);
}

QString result(int code, const QString &text, const QString &segment)
{
    return QStringLiteral("%1|%2|%3").arg(code).arg(text, segment);
}

// PCM whose bytes tell their position, so a shifted or repeated frame shows.
QByteArray pcm(int size, int offset = 0)
{
    QByteArray b(size, '\0');
    // The value depends on i + offset, so pcm(100, 3840) equals the last 100 bytes of pcm(3940)
    // and two pushes can form one take. The pattern repeats after 251 bytes; a 3840-byte frame
    // moves it on by 75, so a frame sent twice does not look like its successor.
    for (int i = 0; i < size; ++i)
        b[i] = char((i + offset) * 7 % 251);
    return b;
}

// Reduces the event list to the byte counts of the audio messages, in order. Empty ones are left
// out by default, as their number depends on how many ticks passed; pacing() asks for them to see
// that the ticks run.
QList<int> audioSizes(const QList<Event> &events, bool withEmpty = false)
{
    QList<int> sizes;
    for (const Event &e : events)
        if (e.kind == Event::Audio && (withEmpty || !e.audio.isEmpty()))
            sizes << e.audio.size();
    return sizes;
}

// Gives the first match, so comparing it with size() - 1 for the end message shows both that
// nothing follows it and that it was sent once. An empty list would pass that comparison too,
// since both sides are -1; callers therefore wait for the end message first.
int indexOfKind(const QList<Event> &events, Event::Kind kind)
{
    for (int i = 0; i < events.size(); ++i)
        if (events[i].kind == kind)
            return i;
    return -1;
}

// A client built against the stand-in, once its server-list request is done.
std::unique_ptr<MachineSound> makeClient(bool waitForList = true)
{
    auto client = std::make_unique<MachineSound>();
    if (waitForList) {
        auto *nam = client->findChild<QNetworkAccessManager *>();
        QSignalSpy listDone(nam, &QNetworkAccessManager::finished);
        // The result is not checked: a failed request also emits finished, and the cases on the
        // fallback server need the client in exactly that state.
        listDone.wait(5000);
    }
    return client;
}
} // namespace

class TestMachineSound : public QObject
{
    Q_OBJECT
private:
    StandInPartnerStt *stt = nullptr;
    std::unique_ptr<MachineSound> client;

    // Starts a take and waits for its start message.
    bool startTake(const QString &code, int connection = 0)
    {
        client->setCallbackFunc(recordResult);
        client->buildMTHttpfuhaosteam(code, 1);
        return stt->waitForEvent(connection, Event::Start);
    }

    void accept(int connection = 0) { stt->connection(connection)->sendText(StandInPartnerStt::acceptance(8000)); }
    void send(const QByteArray &reply, int connection = 0) { stt->connection(connection)->sendText(reply); }

private slots:
    // QSignalSpy in makeClient() stores the argument of finished(QNetworkReply *) in a QVariant,
    // which needs the pointer type registered.
    void initTestCase() { qRegisterMetaType<QNetworkReply *>(); }

    void init()
    {
        testenv::freshAppDir();
        QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
        g_results.clear();
        stt = new StandInPartnerStt();
        QVERIFY(stt->start());
        stt->configureClient();
        stt->setAcceptance(StandInPartnerStt::Manual);
    }

    void cleanup()
    {
        client.reset();
        delete stt;
        stt = nullptr;
    }

    void signMatchesVector()
    {
        // Independently computed vector.
        QCOMPARE(MachineSound::makeSign("abcdefgh_ijklmnop", "SN-0042", "0", "1767254709",
                                        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"),
                 QByteArray("ef5d84b59e53fd9a75f004d92dc3c7af"));
    }

    void languageCodes_data()
    {
        // The rows expect known names to become numbers and other texts to pass through, which is
        // why takes can be started with "3" or "18" directly. The match depends on case:
        // "MANDARIN" gives "0" while "mandarin" stays as it is.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lang");
        QTest::newRow("zh_cn") << "zh_cn" << "0";
        QTest::newRow("MANDARIN") << "MANDARIN" << "0";
        QTest::newRow("cht") << "cht" << "2";
        QTest::newRow("en_us") << "en_us" << "3";
        QTest::newRow("18") << "18" << "18";
        QTest::newRow("mandarin stays") << "mandarin" << "mandarin";
    }

    void languageCodes()
    {
        QFETCH(QString, code);
        QTEST(MachineSound::mapLangCode(code), "lang");
    }

    // A whole take: start message, acceptance, paced audio with the tail held
    // back, interim and final replies, end message, completion.
    void wholeTake()
    {
        client = makeClient();
        client->setDeviceId("SN-0042");
        client->setDeviceId(QByteArray());   // an empty id keeps the earlier one
        const QByteArray audio = pcm(15000);
        client->setCallbackFunc(recordResult);
        client->buildMTHttpfuhaosteam(QStringLiteral("en_us"), 1);
        client->sndsteambuferinstert(audio.left(10000));   // recorded while connecting
        QVERIFY(stt->waitForEvent(0, Event::Start));

        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const Event start = stt->events(0, Event::Start).first();
        QCOMPARE(start.layoutError, QString());
        QVERIFY(start.signValid);
        QCOMPARE(start.messageId, QByteArray("1002"));
        QCOMPARE(start.lang, QByteArray("3"));
        QCOMPARE(start.deviceId, QByteArray("SN-0042"));
        QCOMPARE(start.sampleRate, QByteArray("16000"));
        QCOMPARE(start.state, 0);
        QVERIFY(qAbs(start.salt.toLongLong() - now) <= 5);
        QTRY_COMPARE(MachineSound::socketlink, 1);
        QCOMPARE(MachineSound::sendState, 0);
        QCOMPARE(stt->speechServer().connection(0)->request().path(), QByteArray("/"));

        // Nothing is streamed before the acceptance.
        QTest::qWait(300);
        QVERIFY(stt->events(0, Event::Audio).isEmpty());

        // The backlog leaves in whole messages at once; the rest at the next tick.
        accept();
        QVERIFY(QTest::qWaitFor([&] { return audioSizes(stt->events(0)).size() >= 3; }, 5000));
        // 10000 bytes give two messages of 3840, and the remaining 2320 go out as a short one. A
        // remainder of exactly 3840 would wait instead, as pacing() shows.
        QCOMPARE(audioSizes(stt->events(0)), (QList<int>{3840, 3840, 2320}));

        send(StandInPartnerStt::transcript(QStringLiteral("hel"), false));
        send(StandInPartnerStt::transcript(QStringLiteral("hello"), true));
        send(StandInPartnerStt::transcript(QStringLiteral("wor"), false));
        QTRY_COMPARE(g_results.size(), 3);
        // A final reply is added to the kept text with its blank, "hello" giving "hello ". An
        // interim is shown behind that text, "hello " + "wor", but is not kept, so the next final
        // "world" gives "hello world " and not "hello worworld ".
        QCOMPARE(g_results, (QStringList{result(ResultInterim, "hel", "hel"), result(ResultFinal, "hello ", "hello "),
                                         result(ResultInterim, "hello wor", "wor")}));

        // Key release with 5000 bytes pending: one whole message, then the end
        // message; the 1160 bytes behind it stay back.
        client->sndsteambuferinstert(audio.mid(10000, 5000));
        // Follows the push without returning to the event loop, so no tick can send part of the
        // 5000 bytes first and exactly that amount is pending at the release.
        client->sndsteamunInt();
        QCOMPARE(MachineSound::sendState, 2);
        QVERIFY(stt->waitForEvent(0, Event::End));
        const Event end = stt->events(0, Event::End).first();
        QCOMPARE(end.layoutError, QString());
        QVERIFY(end.signValid);
        QCOMPARE(end.messageId, QByteArray("1002"));
        QVERIFY(!end.hasSampleRate);
        QCOMPARE(end.state, 1);
        // Gives the pacing time for further ticks. Without the pause, audio sent behind the end
        // message could arrive after the events were read.
        QTest::qWait(300);
        const QList<Event> events = stt->events(0);
        QCOMPARE(indexOfKind(events, Event::End), events.size() - 1);   // no audio after the end
        QCOMPARE(stt->audio(0), audio.left(10000 + 3840));

        // The reply that completes the stream.
        send(StandInPartnerStt::transcript(QStringLiteral("world"), true, true));
        QTRY_COMPARE(g_results.size(), 5);
        QCOMPARE(g_results.mid(3), (QStringList{result(ResultFinal, "hello world ", "world "), result(ResultEnd, "", "")}));
        QCOMPARE(MachineSound::resultText, QString("hello world "));
        QCOMPARE(MachineSound::sendState, 3);
        QCOMPARE(MachineSound::socketlink, 0);
        QVERIFY(stt->connection(0)->waitForClosed());
        QTest::qWait(100);
        QCOMPARE(g_results.size(), 5);
    }

    // A scripted take as the dictation road runs it; the second take of the
    // run counts its message id on. No key, secret or address in the log.
    void scriptedTakesCountMessageIds()
    {
        stt->setAcceptance(StandInPartnerStt::AcceptValid);
        stt->setEndScript({StandInPartnerStt::transcript(QStringLiteral("good morning"), true, true)});
        LogCapture log;
        client = makeClient();
        client->setDeviceId("SN-0042");
        for (int take = 0; take < 2; ++take) {
            g_results.clear();
            client->setCallbackFunc(recordResult);
            client->buildMTHttpfuhaosteam(QStringLiteral("3"), 1);
            client->sndsteambuferinstert(pcm(8000));
            QVERIFY(QTest::qWaitFor([&] { return !stt->events(take, Event::Audio).isEmpty(); }, 5000));
            client->sndsteamunInt();
            QTRY_COMPARE(g_results,
                         (QStringList{result(ResultFinal, "good morning ", "good morning "), result(ResultEnd, "", "")}));
            QTRY_COMPARE(MachineSound::socketlink, 0);
            const QByteArray id = take == 0 ? "1002" : "1003";
            QCOMPARE(stt->events(take, Event::Start).first().messageId, id);
            QCOMPARE(stt->events(take, Event::End).first().messageId, id);
        }
        for (const QString &secret : {QString(StandInPartnerStt::kAppKey), QString(StandInPartnerStt::kAppSecret),
                                      stt->speechHostPort(), ":" + QString::number(stt->listServer().port()),
                                      QStringLiteral("127.0.0.1")})
            QVERIFY2(!log.contains(secret), qPrintable(log.lineWith(secret)));
        // A line known to come from the client proves that the capture worked; with an empty log
        // the checks above would pass without testing anything.
        QVERIFY(log.contains(QStringLiteral("onTextReceived---:")));
    }

    void refusal_data()
    {
        QTest::addColumn<bool>("badSecret");
        QTest::newRow("service refuses") << false;
        QTest::newRow("sign made with another secret") << true;
    }

    // A refused stream ends with ResultEnd and an empty ResultFinal; no audio
    // is sent.
    void refusal()
    {
        QFETCH(bool, badSecret);
        if (badSecret) {
            testenv::setServiceValue("stt/appsecret", QString(64, QLatin1Char('f')));
            stt->setAcceptance(StandInPartnerStt::AcceptValid);
        } else {
            stt->setAcceptance(StandInPartnerStt::RefuseAll, 8003);
        }
        client = makeClient();
        client->setCallbackFunc(recordResult);
        client->buildMTHttpfuhaosteam(QStringLiteral("5"), 0);
        client->sndsteambuferinstert(pcm(9000));
        // The end code comes before the empty final here, the reverse of a take that completes
        // with text, where the final comes first.
        QTRY_COMPARE(g_results, (QStringList{result(ResultEnd, "", ""), result(ResultFinal, "", "")}));
        QCOMPARE(stt->events(0, Event::Start).first().signValid, !badSecret);
        QCOMPARE(MachineSound::sendState, 3);
        QTRY_COMPARE(MachineSound::socketlink, 0);
        client->sndsteamunInt();   // the key release after the refusal
        QTest::qWait(300);
        QVERIFY(stt->events(0, Event::Audio).isEmpty());
        QCOMPARE(g_results.size(), 2);
    }

    // The connection drops in the middle of a take: no callback, the text so
    // far stays, the callback stays registered for the next take.
    void dropMidTake()
    {
        client = makeClient();
        client->stoptxSocket();   // before any connection: nothing happens
        QVERIFY(startTake(QStringLiteral("3")));
        accept();
        client->sndsteambuferinstert(pcm(4000));
        send(StandInPartnerStt::transcript(QStringLiteral("hello"), true));
        QTRY_COMPARE(g_results.size(), 1);
        stt->connection(0)->abort();
        QTRY_COMPARE(MachineSound::socketlink, 0);
        client->stoptxSocket();   // after the disconnection: nothing happens
        client->sndsteamunInt();
        QTest::qWait(200);
        QCOMPARE(g_results.size(), 1);
        QCOMPARE(MachineSound::resultText, QString("hello "));

        // Next take without registering again.
        client->buildMTHttpfuhaosteam(QStringLiteral("3"), 1);
        QVERIFY(stt->waitForEvent(1, Event::Start));
        QCOMPARE(stt->events(1, Event::Start).first().messageId, QByteArray("1003"));
        accept(1);
        send(StandInPartnerStt::transcript(QStringLiteral("again"), false), 1);
        QTRY_COMPARE(g_results.size(), 2);
        // The new take starts from an empty text; with the old one left over this would read
        // "hello again".
        QCOMPARE(g_results.last(), result(ResultInterim, "again", "again"));
    }

    // A new take while the old connection is still open: the old one ends at
    // once and the new stream runs on its own (an early release included).
    void newTakeAbortsTheOldConnection()
    {
        client = makeClient();
        QVERIFY(startTake(QStringLiteral("3")));
        accept();
        // No PCM was pushed: before any audio the ticks send empty messages, and one of them is
        // enough to show that the old stream is running.
        QVERIFY(stt->waitForEvent(0, Event::Audio));
        QVERIFY(startTake(QStringLiteral("3"), 1));
        QVERIFY(stt->connection(0)->waitForClosed());
        QCOMPARE(stt->events(1, Event::Start).first().messageId, QByteArray("1003"));
        QTRY_COMPARE(MachineSound::socketlink, 1);
        client->sndsteambuferinstert(pcm(1000));
        client->sndsteamunInt();
        accept(1);
        QVERIFY(stt->waitForEvent(1, Event::End));
        QCOMPARE(audioSizes(stt->events(1)), QList<int>{1000});
        // Aborting the old connection must not report anything, since the callback already belongs
        // to the new take.
        QVERIFY(g_results.isEmpty());
    }

    void pacing_data()
    {
        QTest::addColumn<int>("backlog");   // bytes recorded before the acceptance
        QTest::addColumn<int>("push");      // bytes pushed right before the release
        QTest::addColumn<QList<int>>("sizes");   // audio messages with PCM, in order
        // A frame leaves at the release only when more than 3840 bytes are pending. 3840 + 100 is
        // enough for one frame and leaves 100 behind; 3840 alone is not, so just the end message
        // goes out; 5000 sends one frame and leaves 1160.
        QTest::newRow("exactly one frame waits, then goes with more audio") << 3840 << 100 << QList<int>{3840};
        QTest::newRow("exactly one frame at the release is not sent") << 3840 << 0 << QList<int>{};
        QTest::newRow("5000 at the release: one frame") << 0 << 5000 << QList<int>{3840};
        QTest::newRow("less than a frame at the release: only the end") << 0 << 2000 << QList<int>{};
    }

    void pacing()
    {
        QFETCH(int, backlog);
        QFETCH(int, push);
        client = makeClient();
        QVERIFY(startTake(QStringLiteral("3")));
        client->sndsteambuferinstert(pcm(backlog));
        accept();
        if (backlog == 0)   // before any audio every tick sends an empty message
            QVERIFY(QTest::qWaitFor([&] { return audioSizes(stt->events(0), true).size() >= 2; }, 5000));
        else
            QTest::qWait(400);
        QCOMPARE(audioSizes(stt->events(0)), QList<int>{});   // a whole frame is held back
        client->sndsteambuferinstert(pcm(push, backlog));
        client->sndsteamunInt();
        QVERIFY(stt->waitForEvent(0, Event::End));
        QTest::qWait(400);   // the pacing sends nothing more
        const QList<Event> events = stt->events(0);
        QCOMPARE(indexOfKind(events, Event::End), events.size() - 1);
        QTEST(audioSizes(events), "sizes");
        QCOMPARE(stt->audio(0), pcm(backlog + push).left(stt->audio(0).size()));
    }

    void endBeforeAcceptance_data()
    {
        QTest::addColumn<bool>("beforeConnection");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("before the connection") << true << 5000 << QList<int>{3840};
        QTest::newRow("after the start message") << false << 5000 << QList<int>{3840};
        // A short take released before the acceptance is sent in full, unlike the 2000 bytes in
        // pacing(), which were released after it and stay back.
        QTest::newRow("short take") << true << 2000 << QList<int>{2000};
    }

    // A release before the server accepted the stream: the audio and the end
    // message follow the acceptance, and the take ends.
    void endBeforeAcceptance()
    {
        QFETCH(bool, beforeConnection);
        QFETCH(int, bytes);
        client = makeClient();
        client->setCallbackFunc(recordResult);
        client->buildMTHttpfuhaosteam(QStringLiteral("3"), 1);
        if (!beforeConnection)
            QVERIFY(stt->waitForEvent(0, Event::Start));
        client->sndsteambuferinstert(pcm(bytes));
        client->sndsteamunInt();
        QVERIFY(stt->waitForEvent(0, Event::Start));
        QTest::qWait(200);
        QCOMPARE(stt->events(0).size(), 1);   // nothing before the acceptance
        accept();
        QVERIFY(stt->waitForEvent(0, Event::End));
        QVERIFY(stt->events(0, Event::End).first().signValid);
        QTEST(audioSizes(stt->events(0)), "sizes");
        QCOMPARE(MachineSound::sendState, 2);
        send(StandInPartnerStt::transcript(QStringLiteral("short"), true, true));
        QTRY_COMPARE(g_results, (QStringList{result(ResultFinal, "short ", "short "), result(ResultEnd, "", "")}));
        QTRY_COMPARE(MachineSound::socketlink, 0);
        QCOMPARE(MachineSound::sendState, 3);
    }

    void delivery_data()
    {
        // Steps: a reply to send, or "END" for the key release.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QList<QByteArray>>("steps");
        QTest::addColumn<QStringList>("expected");
        const auto fin = [](const char *t, bool completed = false) {
            return StandInPartnerStt::transcript(QString::fromUtf8(t), true, completed);
        };
        const auto mid = [](const char *t, bool completed = false) {
            return StandInPartnerStt::transcript(QString::fromUtf8(t), false, completed);
        };
        const QByteArray end("END");

        QTest::newRow("two finals, blanks") << "3" << QList<QByteArray>{fin("A"), fin("B")}
                                            << QStringList{result(1, "A ", "A "), result(1, "A B ", "B ")};
        QTest::newRow("two finals, no blanks") << "2" << QList<QByteArray>{fin("A"), fin("B")}
                                               << QStringList{result(1, "A", "A"), result(1, "AB", "B")};
        // Language 18 adds the full stop to the whole text but not to the segment, whereas the
        // blank of language 3 goes into both.
        QTest::newRow("two finals, full stops")
            << "18" << QList<QByteArray>{fin("A"), fin("B")}
            << QStringList{result(1, "A。", "A"), result(1, "A。B。", "B")};
        QTest::newRow("interim after a final") << "3" << QList<QByteArray>{fin("A"), mid("C")}
                                               << QStringList{result(1, "A ", "A "), result(0, "A C", "C")};
        // Even an empty final gets its blank in language 3 and is reported; the rows below expect
        // no final callback for it in the other languages.
        QTest::newRow("empty final, blank language")
            << "3" << QList<QByteArray>{fin("")} << QStringList{result(1, " ", " ")};
        for (const char *lang : {"2", "19", "18"}) {
            const QString stop = QString::fromLatin1(lang) == "18" ? QStringLiteral("。") : QString();
            QTest::newRow(qPrintable(QStringLiteral("empty final mid-take, %1").arg(lang)))
                << lang << QList<QByteArray>{fin("A"), fin("")} << QStringList{result(1, "A" + stop, "A")};
            QTest::newRow(qPrintable(QStringLiteral("empty final completes the take, %1").arg(lang)))
                << lang << QList<QByteArray>{fin("A"), end, fin("", true)}
                << QStringList{result(1, "A" + stop, "A"), result(2, "", "")};
        }
        // The interim carries no completion flag, yet with the release sent and a final already
        // delivered the end code is expected right after it. The final alone, which also comes
        // after the release, does not end the take.
        QTest::newRow("interim completes after a final")
            << "3" << QList<QByteArray>{end, fin("A"), mid("C")}
            << QStringList{result(1, "A ", "A "), result(0, "A C", "C"), result(2, "", "")};
        // With no text at all the order is end code first and empty final second, the same as
        // after a refusal.
        QTest::newRow("nothing recognised")
            << "3" << QList<QByteArray>{end, mid("", true)} << QStringList{result(2, "", ""), result(1, "", "")};
        // The broken reply has no flag of its own, so the one from "A" still applies: an empty
        // final is added, and its blank makes "A  " with two blanks.
        QTest::newRow("not JSON keeps the final flag")
            << "3" << QList<QByteArray>{fin("A"), "{broken"} << QStringList{result(1, "A ", "A "), result(1, "A  ", " ")};
        // The first reply leads to no callback, so just the "x" is reported; an empty interim is
        // not passed on.
        QTest::newRow("content not JSON is an empty interim")
            << "3" << QList<QByteArray>{StandInPartnerStt::reply(26, "nope"), mid("x")}
            << QStringList{result(0, "x", "x")};
    }

    void delivery()
    {
        QFETCH(QString, lang);
        QFETCH(QList<QByteArray>, steps);
        QFETCH(QStringList, expected);
        client = makeClient();
        QVERIFY(startTake(lang));
        accept();
        for (const QByteArray &step : steps) {
            // The release is a direct call while the replies still travel through the socket, so
            // without a pause it could overtake them and change what the row tests.
            if (step == "END") {
                QTest::qWait(50);   // earlier replies first
                client->sndsteamunInt();
                QVERIFY(stt->waitForEvent(0, Event::End));
            } else {
                send(step);
            }
        }
        QTRY_COMPARE(g_results, expected);
        // QTRY_COMPARE stops at the first match; the second look catches callbacks that come in
        // addition to the expected ones.
        QTest::qWait(100);
        QCOMPARE(g_results, expected);
    }

    void serverList_data()
    {
        QTest::addColumn<QString>("list");   // "two", "500", "untrusted", "empty", "unset", "http"
        QTest::addColumn<int>("server");     // 0 the list's first entry, 1 the fallback, -1 none
        QTest::newRow("two entries: the first") << "two" << 0;
        QTest::newRow("HTTP error: fallback") << "500" << 1;
        QTest::newRow("untrusted certificate: fallback") << "untrusted" << 1;
        QTest::newRow("no list address: fallback") << "unset" << 1;
        QTest::newRow("plain http list address: fallback") << "http" << 1;
        QTest::newRow("empty body: no host") << "empty" << -1;
    }

    void serverList()
    {
        QFETCH(QString, list);
        QFETCH(int, server);
        // In the row "two" this server is the second entry of the list as well as the fallback, so
        // a wrong choice shows as a connection here.
        StandInWebSocketServer other;
        QVERIFY(other.start());
        testenv::setServiceValue("stt/fallbackserver", other.hostPort());
        if (list == "two")
            stt->setServerList(StandInResponse::text((stt->speechHostPort() + "," + other.hostPort()).toUtf8()));
        else if (list == "500")
            stt->setServerList(StandInResponse::text(stt->speechHostPort().toUtf8(), 500));
        else if (list == "untrusted")
            testenv::setServiceValue("tls/cafile", QString());
        else if (list == "empty")
            stt->setServerList(StandInResponse::text(QByteArray()));
        else if (list == "unset")
            testenv::setServiceValue("stt/serverlisturl", QString());
        else if (list == "http")
            testenv::setServiceValue("stt/serverlisturl", stt->listServer().url("/websocket").toString().replace("https:", "http:"));
        // With these two settings no request is made, so makeClient() must not wait for one; it
        // would spend its whole 5 s.
        const bool requested = list != "unset" && list != "http";
        client = makeClient(requested);
        // An untrusted certificate ends the TLS handshake, so the request is tried but never
        // reaches the server and none is counted.
        QCOMPARE(stt->listServer().requests().size(), requested && list != "untrusted" ? 1 : 0);
        if (requested && list != "untrusted")
            QCOMPARE(stt->listServer().requests().first().method, QByteArray("GET"));

        for (int take = 0; take < 2; ++take) {   // the same entry every time
            client->setCallbackFunc(recordResult);
            client->buildMTHttpfuhaosteam(QStringLiteral("3"), 1);
            if (server == 0)
                QVERIFY(stt->speechServer().waitForConnections(take + 1));
            else if (server == 1)
                QVERIFY(other.waitForConnections(take + 1));
            else
                QTest::qWait(300);
        }
        QCOMPARE(stt->speechServer().connections().size(), server == 0 ? 2 : 0);
        QCOMPARE(other.connections().size(), server == 1 ? 2 : 0);
        if (server == -1) {
            QCOMPARE(MachineSound::socketlink, 0);
            QVERIFY(g_results.isEmpty());
        }
    }
};

AMBERTIDE_TEST_MAIN(TestMachineSound)
#include "tst_machinesound.moc"
