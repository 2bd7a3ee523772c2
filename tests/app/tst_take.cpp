#include "app/take.h"
#include "cloud/speechclient.h"

#include <QtEndian>
#include <QtTest>

#include <functional>

namespace {
// A recogniser whose link and completion the test sets; records what the
// take hands it.
class StandInClient : public SpeechClient
{
public:
    void setCallbackFunc(SpeechResultCallback) override {}
    void buildMTHttpfuhaosteam(QString, int) override {}
    void sndsteambuferinstert(QByteArray pcm) override { chunks << pcm; }
    void sndsteamunInt() override { ++ends; }
    void stoptxSocket() override
    {
        ++stops;
        linked = false;
    }
    void clearResultText() override {}
    bool isLinked() const override { return linked; }
    bool takeCompleted() const override { return completed; }

    void forget()
    {
        chunks.clear();
        ends = stops = 0;
        linked = completed = false;
    }

    QList<QByteArray> chunks;
    int ends = 0;
    int stops = 0;
    bool linked = false;
    bool completed = false;
};
} // namespace

// The take on its own: its recording and stream, the wait for the
// recognisers after the release and the end of that wait.
class TestTake : public QObject
{
    Q_OBJECT

    StandInClient partner;
    StandInClient xunfei;
    int waited = 0;                  // ms the take asked to wait
    std::function<void()> duringWait;  // runs at every step of a wait

    std::unique_ptr<Take> makeTake()
    {
        return std::make_unique<Take>(&partner, &xunfei, [this](int ms) {
            waited += ms;
            if (duringWait)
                duringWait();
        });
    }

private slots:
    void init()
    {
        partner.forget();
        xunfei.forget();
        waited = 0;
        duringWait = nullptr;
    }

    // Steps of 100 ms while the link is up: none for a link that is down, the
    // cap for one that stays up, fewer when the service says the take is
    // complete or the link drops.
    void wait_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("completeAfter");   // steps; -1 never
        QTest::addColumn<int>("dropAfter");       // steps; -1 never
        QTest::addColumn<int>("steps");
        QTest::newRow("link down") << false << -1 << -1 << 0;
        QTest::newRow("link stays up") << true << -1 << -1 << 20;
        QTest::newRow("complete after 3 steps") << true << 3 << -1 << 3;
        QTest::newRow("link drops after 5 steps") << true << -1 << 5 << 5;
    }

    void wait()
    {
        QFETCH(bool, linked);
        QFETCH(int, completeAfter);
        QFETCH(int, dropAfter);
        auto take = makeTake();
        xunfei.linked = linked;
        int n = 0;
        duringWait = [&] {
            ++n;
            if (n == completeAfter)
                xunfei.completed = true;
            if (n == dropAfter)
                xunfei.linked = false;
        };
        QFETCH(int, steps);
        QCOMPARE(take->waitFor(&xunfei, 20), steps);
        QCOMPARE(waited, 100 * steps);   // each step is a wait of 100 ms
    }

    // After the release: the partner for at most 40 steps, then Xunfei for
    // the road's own number of steps.
    void waitForBoth()
    {
        auto take = makeTake();
        partner.linked = true;
        xunfei.linked = true;
        QCOMPARE(take->waitForRecognisers(20), 40 + 20);
        QCOMPARE(waited, 6000);
        partner.linked = false;
        QCOMPARE(take->waitForRecognisers(7), 7);
    }

    // The end of the wait stops both streams and makes the take's later
    // results stale.
    void endOfTheWait()
    {
        auto take = makeTake();
        take->begin(&xunfei);
        QVERIFY(!take->hasEnded());
        QVERIFY(take->endWait(take->number()));
        QVERIFY(take->hasEnded());
        QCOMPARE(partner.stops, 1 + 1);   // once at the start (not the take's), once at the end
        QCOMPARE(xunfei.stops, 1);
        // The next take starts fresh.
        take->begin(&xunfei);
        QVERIFY(!take->hasEnded());
    }

    // A key pressed during the wait starts a newer take: the old road's end
    // leaves it alone.
    void newerTakeDuringTheWait()
    {
        auto take = makeTake();
        take->begin(&partner);
        const int first = take->number();
        partner.linked = true;
        duringWait = [&] {
            if (take->number() == first)
                take->begin(&partner);
        };
        take->waitForRecognisers(20);
        const int stopsBefore = partner.stops + xunfei.stops;
        QVERIFY(!take->endWait(first));
        QVERIFY(!take->hasEnded());
        QCOMPARE(partner.stops + xunfei.stops, stopsBefore);
        QCOMPARE(take->number(), first + 1);
    }

    // The take's recogniser is chosen once: begin() gives the other one's
    // stream up and keeps its own.
    void beginKeepsItsClient()
    {
        auto take = makeTake();
        QCOMPARE(take->client(), nullptr);
        take->begin(&partner);
        QCOMPARE(take->client(), &partner);
        QCOMPARE(xunfei.stops, 1);
        QCOMPARE(partner.stops, 0);
        take->clear();
        QCOMPARE(take->client(), nullptr);
    }

    // The stream passes what the recording input writes on in chunks of at
    // most 4096 bytes; the end of the recording passes the rest, and the take
    // becomes the WAV header followed by every sample.
    void streamCarriesTheWholeTake()
    {
        auto take = makeTake();
        QObject input;
        take->begin(&partner);
        take->streamFrom(&input);
        QVERIFY(take->isStreaming());
        QVERIFY(take->streamsFrom(&input));
        QIODevice *rec = take->recording();
        QByteArray pcm;
        for (int i = 0; i < 10000; ++i)
            pcm.append(char(i % 251));
        rec->write(pcm.left(3000));
        QTRY_VERIFY(!partner.chunks.isEmpty());
        rec->write(pcm.mid(3000));   // more than one chunk before the next readyRead
        take->finishRecording();
        take->endStream();
        QVERIFY(!take->isStreaming());
        QCOMPARE(partner.ends, 1);
        QByteArray streamed;
        for (const QByteArray &c : partner.chunks) {
            QVERIFY(c.size() <= Take::kChunkBytes);
            streamed += c;
        }
        QCOMPARE(streamed, pcm);
        QCOMPARE(take->audio().size(), 44 + 10000);
        QCOMPARE(take->length(), qint64(44 + 10000));
        QCOMPARE(take->audio().left(4), QByteArray("RIFF"));
        QCOMPARE(qFromLittleEndian<quint32>(take->audio().constData() + 40), 10000u);
        QCOMPARE(take->audio().mid(44), pcm);
        // Once the stream has ended nothing more goes out.
        const int chunks = partner.chunks.size();
        take->readChunk();
        QCOMPARE(partner.chunks.size(), chunks);
    }

    // A take without a recogniser records, and streams to no one.
    void noClient()
    {
        auto take = makeTake();
        QObject input;
        take->begin(nullptr);
        take->streamFrom(&input);
        take->recording()->write(QByteArray(5000, 'x'));
        take->finishRecording();
        take->endStream();
        QCOMPARE(take->audio().size(), 44 + 5000);
        QVERIFY(partner.chunks.isEmpty() && xunfei.chunks.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTake)
#include "tst_take.moc"
